/*
 * Reads and writes the settings document with pugixml. applySettingsDocument always starts from
 * applyDefaultSettings and then overwrites each value whose element is present. settingsDocument
 * writes the same group and value names that the reader looks up, and Save_Setting hands that text
 * to the atomic writer.
 */
#include "core/shell/Settings.h"

#include <system_error>

#include <pugixml.hpp>

#include "core/files/AtomicFile.h"
#include "core/text/Flags.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

// The text of `group`/`value` under the root, or `fallback` when either element is missing.
std::string groupValue(pugi::xml_node root, const char* group, const char* value,
                       std::string_view fallback) {
  // Only the first group element of that name is read; a second copy is ignored.
  const pugi::xml_node groupNode = xml::firstChild(root, group);
  if (!groupNode) return std::string(fallback);
  return xml::childText(groupNode, value, fallback);
}

}  // namespace

void applyDefaultSettings(AppState& state) {
  state.Project_Name.clear();
  state.Project_Path.clear();
  state.Device_IP = kDefaultDeviceIp;
  state.Language_Name = kDefaultLanguage;
  state.enable_internet = false;
  state.enable_update = false;
  state.enable_jump_field_tables = false;
  state.Double_Click_Auto_Size = false;
}

void applySettingsDocument(AppState& state, std::string_view documentText) {
  // Starting from the defaults means a parse failure, a missing element or a missing group each
  // leave that value at its default.
  applyDefaultSettings(state);
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(documentText.data(), documentText.size());
  if (!parsed) return;
  // The root element's name is not checked, so any well-formed root is read.
  const pugi::xml_node root = document.document_element();
  if (!root) return;

  state.Project_Name = groupValue(root, "lastproj", "projectname", "");
  state.Device_IP = groupValue(root, "lastipadd", "ipaddress", kDefaultDeviceIp);
  state.Language_Name = groupValue(root, "lastlang", "language", kDefaultLanguage);
  // All four flags are read through isDocumentFlag with the text "0" as the fallback, and they are
  // written back through documentFlagText.
  state.enable_internet = isDocumentFlag(groupValue(root, "lastinternet", "enable_internet", "0"));
  state.enable_update = isDocumentFlag(groupValue(root, "lastinternet", "enable_update", "0"));
  state.enable_jump_field_tables =
      isDocumentFlag(groupValue(root, "lastinternet", "enable_jump_field_tables", "0"));
  state.Double_Click_Auto_Size =
      isDocumentFlag(groupValue(root, "lastinternet", "Double_Click_Auto_Size", "0"));
}

void readSettings(AppState& state) {
  std::string text;
  std::error_code ec;
  // A missing file and a failed read both fall back to the defaults; a partly read text is never
  // parsed.
  if (!std::filesystem::is_regular_file(state.settingsPath(), ec) ||
      !readWholeFile(state.settingsPath(), text)) {
    applyDefaultSettings(state);
    return;
  }
  applySettingsDocument(state, text);
}

std::string settingsDocument(const AppState& state) {
  pugi::xml_document document;
  // The element names and their grouping must stay in step with the lookups in
  // applySettingsDocument, or a saved value reads back as its default.
  pugi::xml_node root = document.append_child("Conf_Settings");
  xml::appendTextElement(root.append_child("lastproj"), "projectname", state.Project_Name);
  xml::appendTextElement(root.append_child("lastipadd"), "ipaddress", state.Device_IP);
  xml::appendTextElement(root.append_child("lastlang"), "language", state.Language_Name);
  pugi::xml_node internet = root.append_child("lastinternet");
  xml::appendTextElement(internet, "enable_internet", documentFlagText(state.enable_internet));
  xml::appendTextElement(internet, "enable_update", documentFlagText(state.enable_update));
  xml::appendTextElement(internet, "enable_jump_field_tables",
                         documentFlagText(state.enable_jump_field_tables));
  xml::appendTextElement(internet, "Double_Click_Auto_Size",
                         documentFlagText(state.Double_Click_Auto_Size));
  return xml::toString(document);
}

bool Save_Setting(const AppState& state, std::string* error) {
  // Passes a function that builds the text, not the text itself, to writeMadeFileAtomically.
  return writeMadeFileAtomically(
      state.settingsPath(), [&] { return settingsDocument(state); }, error);
}

}  // namespace quillon
