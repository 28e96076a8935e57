/*
 * Reads one ESI file into catalogue device records without building the decoded model. It checks
 * the size, loads the document and sorts out module files. It then walks the root's last Vendor
 * and last Descriptions, maps group types to names and reads each device element in file order.
 * Every failure, including a thrown exception, becomes a Failed scan with a reason. parseFailure
 * parses the file again with pugixml to give that reason a position.
 */
#include "core/catalogue/CatalogueScan.h"

#include <fstream>
#include <map>
#include <system_error>

#include "core/esi/EsiModel.h"
#include "core/esi/EsiRead.h"
#include "core/esi/EsiXmlDocument.h"
#include "core/text/TextUtil.h"

namespace quillon {

using esi_read::forEachChild;
using esi_read::is;

namespace {

// The parse error of a file EsiXmlDocument refused, with its line, for the report.
std::string parseFailure(const std::filesystem::path& file) {
  // Parses again with plain pugixml to get a description and a byte offset for the report.
  pugi::xml_document doc;
  const pugi::xml_parse_result result = doc.load_file(file.c_str());
  // pugixml accepted what EsiXmlDocument refused, so it is reported as an encoding problem.
  if (result) return "not read as an ESI document (encoding)";
  std::string reason = std::string("not well-formed XML: ") + result.description();
  if (result.offset < 0) return reason;
  // Where: line and column of the byte the parser stopped at.
  std::ifstream in(file, std::ios::binary);
  std::size_t line = 1;
  std::size_t column = 1;
  char c = 0;
  for (std::ptrdiff_t i = 0; i < result.offset && in.get(c); ++i) {
    if (c == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return reason + " at line " + std::to_string(line) + ", column " + std::to_string(column);
}

int count(pugi::xml_node element, const char* name) {
  return static_cast<int>(esi_read::countChildren(element, name));
}

// The device's part of the walk: identity, name, group, slots, PDOs and dictionary objects.
void readDevice(pugi::xml_node element, CatalogueDevice& device) {
  TDeviceType type;
  forEachChild(element, [&](pugi::xml_node c, const char* n) {
    if (is(n, "Type")) {
      type.DecodeDeviceType(c);
    } else if (is(n, "Name")) {
      esi_read::localised(c, device.name);
    } else if (is(n, "GroupType")) {
      esi_read::text(c, device.groupType);
    } else if (is(n, "TxPdo")) {
      // Counts TxPdo and RxPdo elements directly under the device; nested ones are not counted.
      ++device.txPdos;
    } else if (is(n, "RxPdo")) {
      ++device.rxPdos;
    } else if (is(n, "Slots")) {
      // An empty Slots element does not make the device modular.
      if (count(c, "Slot") > 0) device.modular = true;
    } else if (is(n, "Profile")) {
      // Objects are summed over every Dictionary of every Profile.
      forEachChild(c, [&](pugi::xml_node p, const char* pn) {
        if (!is(pn, "Dictionary")) return;
        forEachChild(p, [&](pugi::xml_node d, const char* dn) {
          if (is(dn, "Objects")) device.coeObjects += count(d, "Object");
        });
      });
    }
  });
  device.type = std::move(type.DevType);
  device.productCode = std::move(type.ProductCode);
  device.revision = std::move(type.RevisionNo);
}

}  // namespace

std::optional<std::uint32_t> catalogueNumber(std::string_view text) {
  const std::string t = trim(text);
  std::string_view digits = t;
  int base = 10;
  // The size check means a bare "#x" or "0x" keeps its prefix. That prefix then fails as a
  // non-digit and yields no value.
  if (digits.size() > 2 && (digits[0] == '#' || digits[0] == '0') &&
      (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    }
    // Any other character, such as a sign, an inner space or a hex letter in a decimal text, gives
    // no value.
    if (d < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    // Checked after each digit, so the 64-bit accumulator cannot overflow. For example,
    // "#x100000000" fails at its ninth digit.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

CatalogueFileScan scanEsiFile(const std::filesystem::path& file) {
  CatalogueFileScan scan;
  try {
    std::error_code error;
    // A missing file fails here, before any parse.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
      scan.error = "cannot be read: " + error.message();
      return scan;
    }
    if (size > EsiXmlDocument::kMaxFileSize) {
      scan.error = "too large (" + std::to_string(size) + " bytes; the limit is " +
                   std::to_string(EsiXmlDocument::kMaxFileSize) + ")";
      return scan;
    }
    EsiXmlDocument doc;
    if (!doc.load(file)) {
      scan.error = parseFailure(file);
      return scan;
    }
    // A module description file is a successful scan with no devices and no error.
    if (doc.topElement("EtherCATModule")) {
      scan.kind = CatalogueFileScan::Kind::Modules;
      return scan;
    }
    const pugi::xml_node root = doc.topElement("EtherCATInfo");
    if (!root) {
      scan.error = "not an ESI file (no EtherCATInfo root)";
      return scan;
    }
    // As the decoding does: the last Vendor and the last Descriptions element count; the
    // devices are the element children of every Devices element of that Descriptions.
    TVendor vendor;
    pugi::xml_node descriptions;
    // Each Vendor starts from a fresh TVendor, so only the last one's fields count. The last
    // Descriptions likewise replaces earlier ones.
    forEachChild(root, [&](pugi::xml_node c, const char* n) {
      if (is(n, "Vendor")) {
        vendor = TVendor();
        vendor.DecodeVendor(c);
      } else if (is(n, "Descriptions")) {
        descriptions = c;
      }
    });
    std::map<std::string, std::string> groups;  // Type -> Name; the first group of a type
    std::vector<pugi::xml_node> devices;
    // With no Descriptions the node is null, so pugixml yields no children and the scan is a
    // Devices scan with no devices.
    for (pugi::xml_node c = descriptions.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      if (is(c.name(), "Groups")) {
        for (pugi::xml_node g = c.first_child(); g; g = g.next_sibling()) {
          if (g.type() != pugi::node_element) continue;
          TGroup group;
          group.DecodeGroup(g);
          // emplace does not overwrite, so the first group of a type keeps its name.
          groups.emplace(group.GroupType, group.Name);
        }
      } else if (is(c.name(), "Devices")) {
        for (pugi::xml_node d = c.first_child(); d; d = d.next_sibling()) {
          if (d.type() == pugi::node_element) devices.push_back(d);
        }
      }
    }
    scan.devices.reserve(devices.size());
    for (const pugi::xml_node d : devices) {
      CatalogueDevice& device = scan.devices.emplace_back();
      // The position counts device elements across all Devices elements in file order. This is the
      // index catalogueDeviceChooser checks.
      device.position = static_cast<int>(scan.devices.size()) - 1;
      device.vendorId = vendor.Id;
      device.vendorName = vendor.Name;
      readDevice(d, device);
      // Looked up after readDevice, because the device's GroupType is only known then.
      const auto group = groups.find(device.groupType);
      if (group != groups.end()) device.groupName = group->second;
    }
    scan.kind = CatalogueFileScan::Kind::Devices;
  } catch (const std::exception& e) {
    // Any devices read before the exception are dropped, so a Failed scan never carries a partial
    // list.
    scan = CatalogueFileScan();
    scan.error = std::string("cannot be read: ") + e.what();
  }
  return scan;
}

}  // namespace quillon
