/*
 * Decodes the top of an ESI file (vendor, groups, devices and modules) and looks up devices and
 * modules in the result. DecodeEtherCATInfo first gathers every InfoReference and then decodes
 * Vendor and Descriptions. DecodeDescriptions fills groups, devices and modules, reads modules
 * from the first referenced file while none were found, and builds the ident index that
 * ModuleByIdent searches. infoReferencePath turns such a reference into a path under the origin
 * folder, and Memo keeps one value per key behind a mutex.
 */
#include "core/esi/EsiModel.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "core/esi/EsiRead.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/text/TextUtil.h"
#include "core/xml/XmlText.h"

namespace quillon {

using esi_read::attribute;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

bool TVendor::DecodeVendor(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    // pugixml gives non-element nodes, such as text, an empty name, so they are skipped.
    if (n[0] == '\0') continue;
    if (is(n, "Id")) {
      text(c, Id);
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    } else if (is(n, "URL")) {
      localised(c, URL);
    } else if (is(n, "DescriptionURL")) {
      text(c, DescriptionURL);
    }
  }
  return true;
}

bool TGroup::DecodeGroup(pugi::xml_node element) {
  attribute(element, "SortOrder", SortOrder);
  attribute(element, "ParentGroup", ParentGroup);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    if (n[0] == '\0') continue;
    if (is(n, "Type")) {
      text(c, GroupType);
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    }
  }
  return true;
}

std::optional<std::filesystem::path> infoReferencePath(const std::filesystem::path& OriginPath,
                                                       std::string_view reference) {
  // For example, " Sub\\mod.xml " is trimmed to Sub/mod.xml and returned as
  // OriginPath/Sub/mod.xml. "..\\mod.xml", "/mod.xml", "C:\\mod.xml" and a blank reference all
  // give nullopt.
  std::string relative = trim(reference);
  if (relative.empty()) return std::nullopt;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  if (relative.front() == '/') return std::nullopt;
  if (relative.size() >= 2 && relative[1] == ':') return std::nullopt;  // a drive: C:...
  if (relative.find('\0') != std::string::npos) return std::nullopt;
  const std::filesystem::path path(relative);
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) {
    return std::nullopt;
  }
  // Iterating a path yields its components, so a ".." anywhere in it is refused, not only a
  // leading one.
  for (const std::filesystem::path& part : path) {
    if (part == "..") return std::nullopt;
  }
  return OriginPath / path;
}

namespace {

// Appends one module per element child of `modules`.
void appendModules(pugi::xml_node modules, std::vector<TModule>& list) {
  for (pugi::xml_node c = modules.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) list.emplace_back().DecodeModule(c);
  }
}

}  // namespace

bool TDescriptions::DecodeDescriptions(pugi::xml_node Descriptions,
                                       const std::vector<std::string>& InfoRef_SL,
                                       EsiXmlDocument& Xml_InfoRef,
                                       const std::filesystem::path& OriginPath) {
  // The module description file does not change while one element is decoded, so it is read
  // once; later checks use what that reading found.
  bool moduleFileRead = false;
  pugi::xml_node moduleFileModules;
  for (pugi::xml_node c = Descriptions.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      const char* n = c.name();
      if (is(n, "Groups")) {
        for (pugi::xml_node g = c.first_child(); g; g = g.next_sibling()) {
          if (g.type() == pugi::node_element) Groups.emplace_back().DecodeGroup(g);
        }
      } else if (is(n, "Devices")) {
        // std::distance counts every child node, text and comments included, so the reserve may
        // exceed the number of devices appended.
        Devices.reserve(Devices.size() +
                        static_cast<std::size_t>(std::distance(c.begin(), c.end())));
        for (pugi::xml_node d = c.first_child(); d; d = d.next_sibling()) {
          if (d.type() == pugi::node_element) Devices.emplace_back().DecodeDevice(d);
        }
      } else if (is(n, "Modules")) {
        appendModules(c, Modules);
      }
    }
    // Checked after each child of Descriptions, and only while no module has been decoded. Only
    // the first InfoReference is used.
    if (Modules.empty() && !InfoRef_SL.empty()) {
      // moduleFileRead keeps the file from being loaded more than once. A failed load leaves
      // moduleFileModules empty, so later passes append nothing.
      if (!moduleFileRead) {
        moduleFileRead = true;
        const std::optional<std::filesystem::path> file =
            infoReferencePath(OriginPath, InfoRef_SL.front());
        std::error_code error;
        if (file && std::filesystem::is_regular_file(*file, error) && Xml_InfoRef.load(*file)) {
          moduleFileModules = xml::firstChild(Xml_InfoRef.topElement("EtherCATModule"), "Modules");
        }
      }
      if (moduleFileModules) appendModules(moduleFileModules, Modules);
    }
  }
  // Built after all children, so it covers modules from either source. stable_sort keeps modules
  // with equal idents in list order, so the binary search in ModuleByIdent finds the same first
  // match as its linear fallback.
  ModulesByIdent.resize(Modules.size());
  for (std::size_t i = 0; i < Modules.size(); ++i)
    ModulesByIdent[i] = static_cast<unsigned>(i);
  std::stable_sort(ModulesByIdent.begin(), ModulesByIdent.end(), [this](unsigned a, unsigned b) {
    return Modules[a].ModuleType.ModuleIdent < Modules[b].ModuleType.ModuleIdent;
  });
  return true;
}

bool TEtherCATInfo::DecodeEtherCATInfo(const std::filesystem::path& OriginPath,
                                       pugi::xml_node EtherCATInfo, EsiXmlDocument& Xml_InfoRef) {
  attribute(EtherCATInfo, "Version", Version);
  // This first pass collects every reference before any Descriptions is decoded, so the references
  // count wherever they stand among the children.
  for (pugi::xml_node c = EtherCATInfo.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && is(c.name(), "InfoReference")) {
      InfoRef_SL.push_back(text(c));
    }
  }
  for (pugi::xml_node c = EtherCATInfo.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    if (n[0] == '\0') continue;
    if (is(n, "Vendor")) {
      // emplace replaces any Vendor decoded before, so with several Vendor elements the last one
      // is kept. Descriptions behaves the same way.
      Vendor.emplace();
      Vendor->DecodeVendor(c);
    } else if (is(n, "Descriptions")) {
      Descriptions.emplace();
      Descriptions->DecodeDescriptions(c, InfoRef_SL, Xml_InfoRef, OriginPath);
    }
  }
  // True when the root has any child node at all, whatever was decoded.
  return static_cast<bool>(EtherCATInfo.first_child());
}

const TDevice* TEtherCATInfo::Device(int index) const {
  // The sign is checked before the cast, so a negative index cannot wrap to a large size_t.
  if (!Descriptions || index < 0) return nullptr;
  const auto position = static_cast<std::size_t>(index);
  return position < Descriptions->Devices.size() ? &Descriptions->Devices[position] : nullptr;
}

const TModule* TEtherCATInfo::ModuleByIdent(const std::string& ident) const {
  if (!Descriptions) return nullptr;
  const std::vector<TModule>& modules = Descriptions->Modules;
  const std::vector<unsigned>& sorted = Descriptions->ModulesByIdent;
  if (sorted.size() == modules.size()) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), ident,
                                     [&modules](unsigned i, const std::string& wanted) {
                                       return modules[i].ModuleType.ModuleIdent < wanted;
                                     });
    if (it != sorted.end() && modules[*it].ModuleType.ModuleIdent == ident) return &modules[*it];
    return nullptr;
  }
  for (const TModule& module : modules) {
    if (module.ModuleType.ModuleIdent == ident) return &module;
  }
  return nullptr;
}

std::shared_ptr<const void> TEtherCATInfo::Memo(
    const std::string& key, const std::function<std::shared_ptr<const void>()>& make) const {
  {
    // The lock is released before make runs, so a make that itself calls Memo does not deadlock.
    // Two threads missing the same key may both run make.
    const std::lock_guard<std::mutex> lock(memoMutex_);
    const auto it = memo_.find(key);
    if (it != memo_.end()) return it->second;
  }
  std::shared_ptr<const void> value = make();
  const std::lock_guard<std::mutex> lock(memoMutex_);
  // emplace does not overwrite an existing key, so after such a race both threads return the value
  // stored first and the other result is dropped.
  return memo_.emplace(key, std::move(value)).first->second;
}

const std::vector<TModule>& TEtherCATInfo::Modules() const {
  // A static empty list gives a reference that stays valid when there are no Descriptions.
  static const std::vector<TModule> kNone;
  return Descriptions ? Descriptions->Modules : kNone;
}

}  // namespace quillon
