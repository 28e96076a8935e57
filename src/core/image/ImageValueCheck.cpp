/*
 * Checks that the numbers written in ParGen.xml and EtherCAT_Master.xml fit the byte widths of
 * their image fields, and returns the first one that does not as an ImageValueFailure. Every
 * overload ends in checkParGen followed by checkEtherCatMaster, which walk the documents with
 * forEachElement and judge each field through judgeChild. A Place travels along the walk so the
 * failure can name document, slave, grid and row. Missing elements and texts that are not integers
 * are passed over here.
 */
#include "core/image/ImageValueCheck.h"

#include <limits>
#include <system_error>

#include <pugixml.hpp>

#include "core/files/AtomicFile.h"
#include "core/text/Flags.h"
#include "core/text/IntegerText.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

// Highest values of 8-, 16- and 32-bit fields.
constexpr std::int64_t kByte = 0xFF;
constexpr std::int64_t kWord = 0xFFFF;
constexpr std::int64_t kLong = 0xFFFFFFFF;

// Where the check is while it walks a document.
struct Place {
  std::string document;
  int slave = 0;
  std::string slaveName;
  std::string grid;
  int row = 0;
};

// The failure for `text` when it is an integer outside 0..highest.
std::optional<ImageValueFailure> judge(const Place& place, const char* field,
                                       const std::string& text, std::int64_t highest) {
  const std::optional<std::int32_t> value = parseIntegerText(text);
  // Values arrive as 32-bit signed integers, so a kLong field can only fail by being negative; for
  // kByte, 300 fails and 255 passes.
  if (!value || (*value >= 0 && *value <= highest)) return std::nullopt;
  ImageValueFailure failure;
  failure.document = place.document;
  failure.slave = place.slave;
  failure.slaveName = place.slaveName;
  failure.grid = place.grid;
  failure.row = place.row;
  failure.field = field;
  failure.value = text;
  failure.highest = highest;
  return failure;
}

std::optional<ImageValueFailure> judgeChild(const Place& place, pugi::xml_node parent,
                                            const char* field, std::int64_t highest) {
  const pugi::xml_node node = xml::firstChild(parent, field);
  if (!node) return std::nullopt;
  return judge(place, field, xml::elementText(node), highest);
}

template <typename Visit>
std::optional<ImageValueFailure> forEachElement(pugi::xml_node parent, Visit visit) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    // Text, comment and other non-element nodes are skipped; the first failure ends the whole
    // walk, nested walks included.
    if (child.type() != pugi::node_element) continue;
    if (std::optional<ImageValueFailure> failure = visit(child)) return failure;
  }
  return std::nullopt;
}

std::optional<ImageValueFailure> checkParGen(std::string_view text) {
  pugi::xml_document document;
  // An empty or unparsable ParGen.xml yields no failure here.
  if (text.empty() || !document.load_buffer(text.data(), text.size())) return std::nullopt;
  const pugi::xml_node root = document.first_child();
  if (root.type() != pugi::node_element) return std::nullopt;
  const Place place{"ParGen.xml", 0, {}, {}, 0};
  const auto parts = [&](const std::string& prefix) -> std::optional<ImageValueFailure> {
    // Each address is four elements, prefix1 to prefix4, each one byte.
    for (int i = 1; i <= 4; ++i) {
      const std::string name = prefix + std::to_string(i);
      if (auto failure = judgeChild(place, root, name.c_str(), kByte)) {
        failure->field = name;
        return failure;
      }
    }
    return std::nullopt;
  };
  const pugi::xml_node dns = xml::firstChild(root, "Eth_Conn_Enable_DNS");
  // The DNS parts are checked only when Eth_Conn_Enable_DNS holds a text isDocumentFlag accepts.
  if (dns && isDocumentFlag(xml::elementText(dns))) {
    if (auto failure = parts("Eth_Conn_Primary_DNS")) return failure;
    if (auto failure = parts("Eth_Conn_Secondary_DNS")) return failure;
  }
  for (const char* prefix : {"PROFINET_IP", "PROFINET_SM"}) {
    if (auto failure = parts(prefix)) return failure;
  }
  // Without PROFINET_EN_GAT the gateway parts are replaced by 255 and reach no image.
  const pugi::xml_node gateway = xml::firstChild(root, "PROFINET_EN_GAT");
  if (gateway && isDocumentFlag(xml::elementText(gateway))) {
    if (auto failure = parts("PROFINET_GAT")) return failure;
  }
  if (auto failure = judgeChild(place, root, "PROFINET_PORT", kWord)) return failure;
  if (auto failure = judgeChild(place, root, "PROFINET_NB_IN", kLong)) return failure;
  return judgeChild(place, root, "PROFINET_NB_OUT", kLong);
}

// `place` is taken by value, so the grid and row set here do not leak back to the caller.
std::optional<ImageValueFailure> checkProcessData(Place place, pugi::xml_node list) {
  place.row = 0;
  return forEachElement(list, [&](pugi::xml_node object) {
    return forEachElement(xml::firstChild(object, "Entry_List"), [&](pugi::xml_node entry) {
      // Rows number the entries across all objects of the list, starting at 1: two objects with
      // three entries each give rows 1 to 6.
      ++place.row;
      if (auto failure = judgeChild(place, entry, "Position", kWord)) return failure;
      return judgeChild(place, entry, "StartBit", kByte);
    });
  });
}

std::optional<ImageValueFailure> checkCoeObjects(Place place, pugi::xml_node list) {
  place.row = 0;
  return forEachElement(list, [&](pugi::xml_node object) -> std::optional<ImageValueFailure> {
    // Disabled objects still take a row number, so the row matches the object's place in the list.
    ++place.row;
    // Only the exact text "1" enables an object.
    if (xml::childText(object, "Enable") != "1") return std::nullopt;
    static constexpr struct {
      const char* field;
      std::int64_t highest;
    } kFields[] = {{"PositionRead", kWord},    {"PositionWrite", kWord}, {"BitAddressRead", kByte},
                   {"BitAddressWrite", kByte}, {"TimeRead", kLong},      {"TimeWrite", kLong}};
    for (const auto& f : kFields) {
      if (auto failure = judgeChild(place, object, f.field, f.highest)) return failure;
    }
    return std::nullopt;
  });
}

std::optional<ImageValueFailure> checkEtherCatMaster(const pugi::xml_node document) {
  const pugi::xml_node list =
      xml::firstChild(xml::firstChild(document, "EtherCAT_Master"), "EtherCAT_List_Devices");
  int slave = 0;
  return forEachElement(list, [&](pugi::xml_node device) -> std::optional<ImageValueFailure> {
    // Disabled devices are counted too, so slave numbers follow the document order.
    ++slave;
    // Only the exact text "True" counts; a device in any other state is not checked.
    if (xml::childText(device, "Enable") != "True") return std::nullopt;
    Place place{"EtherCAT_Master.xml", slave, xml::childText(device, "Device_Name"), "Devices",
                slave};
    if (auto failure = judgeChild(place, device, "Node_Address", kLong)) return failure;
    if (auto failure = judgeChild(place, device, "Alignment", kByte)) return failure;
    place.grid = "Process Data Input";
    if (auto failure = checkProcessData(place, xml::firstChild(device, "ProcessData_List_Input")))
      return failure;
    place.grid = "Process Data Output";
    if (auto failure = checkProcessData(place, xml::firstChild(device, "ProcessData_List_Output")))
      return failure;
    place.grid = "CoE Objects";
    return checkCoeObjects(place,
                           xml::firstChild(xml::firstChild(device, "CoE"), "CoE_Object_List"));
  });
}

// A missing or unreadable file gives an empty text, which the checks treat as no document.
std::string readIfPresent(const std::filesystem::path& file) {
  std::string text;
  std::error_code error;
  if (!file.empty() && std::filesystem::is_regular_file(file, error)) readWholeFile(file, text);
  return text;
}

}  // namespace

std::string ImageValueFailure::text() const {
  std::string out = document;
  // ParGen.xml failures have slave 0 and so no slave part; likewise the grid part only appears
  // when a grid is set.
  if (slave > 0) {
    out += ", slave " + std::to_string(slave);
    if (!slaveName.empty()) out += " (" + slaveName + ")";
  }
  if (!grid.empty()) out += ", grid " + grid + ", row " + std::to_string(row);
  out += ", field " + field + ": " + value + " does not fit " + std::to_string(lowest) + " to " +
         std::to_string(highest);
  return out;
}

std::optional<ImageValueFailure> Check_Image_Values(std::string_view parGenText,
                                                    std::string_view etherCatMasterText) {
  pugi::xml_document document;
  // The parse result is not examined here.
  if (!etherCatMasterText.empty())
    document.load_buffer(etherCatMasterText.data(), etherCatMasterText.size());
  return Check_Image_Values(parGenText, document);
}

std::optional<ImageValueFailure> Check_Image_Values(std::string_view parGenText,
                                                    const pugi::xml_node etherCatMasterDocument) {
  // ParGen.xml comes first; only one failure is ever returned.
  if (auto failure = checkParGen(parGenText)) return failure;
  return checkEtherCatMaster(etherCatMasterDocument);
}

std::optional<ImageValueFailure> Check_Image_Values(const ImageSources& sources) {
  // parGenText is empty when ParGen.xml is missing, so only the EtherCAT master document is
  // checked then.
  return Check_Image_Values(sources.parGenText, sources.etherCatMaster);
}

std::optional<ImageValueFailure> Check_Image_Values(const ProjectFiles& files) {
  return Check_Image_Values(readIfPresent(files.ParGen), readIfPresent(files.EtherCAT_Master));
}

}  // namespace quillon
