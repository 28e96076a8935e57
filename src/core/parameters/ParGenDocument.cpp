#include "core/parameters/ParGenDocument.h"

#include <system_error>

#include <pugixml.hpp>

#include "core/files/AtomicFile.h"
#include "core/text/Flags.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

enum class Kind { Text, Flag, Number };

// Calls `visit(name, value, kind)` for every element of the document in the order written.
// `P` is ParGenParameters or its const form, so reading and writing share one list.
template <typename P, typename Visit>
void forEachElement(P& p, Visit&& visit) {
  const auto parts = [&](const char* stem, auto& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      visit(std::string(stem) + std::to_string(i + 1), values[i], Kind::Number);
    }
  };
  visit("Eth_Conn_Device_Name", p.Eth_Conn_Device_Name, Kind::Text);
  visit("Eth_Conn_DHCP_Cable", p.Eth_Conn_DHCP_Cable, Kind::Flag);
  visit("Eth_Conn_DHCP_WiFi", p.Eth_Conn_DHCP_WiFi, Kind::Flag);
  visit("Eth_Conn_Enable_DNS", p.Eth_Conn_Enable_DNS, Kind::Flag);
  parts("Eth_Conn_Primary_DNS", p.Eth_Conn_Primary_DNS);
  parts("Eth_Conn_Secondary_DNS", p.Eth_Conn_Secondary_DNS);
  visit("ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT", p.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT, Kind::Flag);
  visit("ETHERCAT_MASTER_AUTO_RESET_ON_FAILS", p.ETHERCAT_MASTER_AUTO_RESET_ON_FAILS, Kind::Flag);
  parts("PROFINET_IP", p.PROFINET_IP);
  parts("PROFINET_SM", p.PROFINET_SM);
  parts("PROFINET_GAT", p.PROFINET_GAT);
  visit("PROFINET_EN_GAT", p.PROFINET_EN_GAT, Kind::Flag);
  visit("PROFINET_PORT", p.PROFINET_PORT, Kind::Number);
  visit("PROFINET_NAME_STA", p.PROFINET_NAME_STA, Kind::Text);
  visit("PROFINET_NB_IN", p.PROFINET_NB_IN, Kind::Number);
  visit("PROFINET_NB_OUT", p.PROFINET_NB_OUT, Kind::Number);
  visit("PROFINET_ENABLE_DIAGNOSTIC", p.PROFINET_ENABLE_DIAGNOSTIC, Kind::Flag);
  visit("PROFINET_DIAGNOSTIC_ADDRESS", p.PROFINET_DIAGNOSTIC_ADDRESS, Kind::Number);
  visit("PROFINET_CLEAR_DATA", p.PROFINET_CLEAR_DATA, Kind::Flag);
}

constexpr const char* kLegacyClearData = "PROFINET_ETHERCAT_CLEAR_DATA";

}  // namespace

bool etherCatClearDataOnFault(const ParGenParameters& parameters) {
  return isDocumentFlag(parameters.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT) ||
         (parameters.PROFINET_ETHERCAT_CLEAR_DATA &&
          isDocumentFlag(*parameters.PROFINET_ETHERCAT_CLEAR_DATA));
}

std::optional<std::string> ParGenElements::text(std::string_view name) const {
  const auto found = texts_.find(name);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

std::string ParGenElements::textOr(std::string_view name, std::string_view fallback) const {
  const auto found = texts_.find(name);
  return found == texts_.end() ? std::string(fallback) : found->second;
}

ParGenElements parseParGenElements(std::string_view documentText) {
  ParGenElements elements;
  pugi::xml_document document;
  // A value of blanks only (a device name " ") is a value, not layout.
  const pugi::xml_parse_result parsed = document.load_buffer(
      documentText.data(), documentText.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed) return elements;
  // The first top-level node is the parameter element whatever its name. Declarations and
  // comments before it are not nodes of the parsed document, so a document written by
  // another tool with a declaration still reads.
  const pugi::xml_node root = document.first_child();
  if (root.type() != pugi::node_element) return elements;
  for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    elements.texts_.emplace(child.name(), xml::elementText(child));  // the first one stays
  }
  return elements;
}

ParGenElements readParGenElements(const std::filesystem::path& path) {
  std::string bytes;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec) || !readWholeFile(path, bytes)) return {};
  return parseParGenElements(bytes);
}

namespace {

ParGenParameters parametersOf(const ParGenElements& elements) {
  ParGenParameters p;
  forEachElement(p, [&](const std::string& name, std::string& value, Kind) {
    if (auto text = elements.text(name)) value = std::move(*text);
  });
  p.PROFINET_ETHERCAT_CLEAR_DATA = elements.text(kLegacyClearData);
  // The legacy element stands in for the current one only when the current one is missing.
  if (!elements.text("ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT") && p.PROFINET_ETHERCAT_CLEAR_DATA) {
    p.ETHERCAT_MASTER_CLEAR_DATA_ON_FAULT = *p.PROFINET_ETHERCAT_CLEAR_DATA;
  }
  return p;
}

}  // namespace

ParGenParameters parseParGen(std::string_view documentText) {
  return parametersOf(parseParGenElements(documentText));
}

ParGenParameters readParGen(const std::filesystem::path& path) {
  return parametersOf(readParGenElements(path));
}

std::string parGenDocument(const ParGenParameters& parameters) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Par_Gen");
  document.append_child(pugi::node_comment).set_value(kParGenVersionComment);
  forEachElement(parameters, [&](const std::string& name, const std::string& value, Kind kind) {
    xml::appendTextElement(root, name.c_str(),
                           kind == Kind::Flag ? documentFlagText(isDocumentFlag(value)) : value);
  });
  return xml::toString(document, false);
}

bool writeParGen(const std::filesystem::path& path, const ParGenParameters& parameters,
                 std::string* error) {
  return writeMadeFileAtomically(
      path, [&] { return parGenDocument(parameters); }, error);
}

}  // namespace quillon
