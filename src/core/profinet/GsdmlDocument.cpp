/*
 * Produces the gateway's GSDML device description. ParGen.xml's elements supply the two PROFINET
 * data lengths and the station name. gsdmlLines writes the fixed profile around these values
 * through LineWriter, calling deviceAccessPoint, moduleList and lists in that order, and
 * gsdmlDocument joins the lines into the file's bytes. Ids set in one part are referenced in
 * another (IDM_1, IDV_reaction_to_cpu_stop, the TextIds of kTexts), so a renamed id must change at
 * both ends. Write_GSDML_File ties reading and writing together.
 */
#include "core/profinet/GsdmlDocument.h"

#include <initializer_list>
#include <iterator>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/files/AtomicFile.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"
#include "core/text/Utf8.h"

namespace quillon {
namespace {

// The length used when PROFINET_NB_IN or PROFINET_NB_OUT is missing or not an integer; it equals
// the editor's default byte count.
constexpr std::int32_t kDefaultLength = 1438;
// The station name used when PROFINET_NAME_STA is missing, empty or blanks only. It differs from
// the editor's default "devicename1", which is why ParGenElements is read here rather than
// ParGenParameters.
constexpr const char* kDefaultStationName = "SERIAL";
constexpr const char* kDeviceProfileNamespace =
    "http://www.profibus.com/GSDML/2003/11/DeviceProfile";
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The character ranges XML 1.0 allows. Anything else may not appear in the document even as a
// character reference, so escapeAttribute replaces it.
bool isXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// `text` as the value of an attribute in double quotes.
std::string escapeAttribute(std::string_view text) {
  // References only ever lengthen the output, so reserving the input size avoids most regrowth.
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Working on code points means a multi-byte UTF-8 character is copied whole and judged by
    // isXmlCharacter as one value.
    const char32_t c = nextCodePoint(text, pos);
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      case U'\'':
        out += "&apos;";
        break;
      // Kept as references: a parser turns a literal tab or line end in a value into a blank.
      case U'\t':
        out += "&#9;";
        break;
      case U'\n':
        out += "&#10;";
        break;
      case U'\r':
        out += "&#13;";
        break;
      default:
        // For example, a control character U+0001 in a station name is written as
        // kReplacementCharacter.
        appendUtf8(out, isXmlCharacter(c) ? c : kReplacementCharacter);
    }
  }
  return out;
}

using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Writes the document line by line, indenting two blanks per level.
class LineWriter {
 public:
  // The writer appends into `lines` by reference, so the vector must outlive it; gsdmlLines keeps
  // both in one scope.
  explicit LineWriter(std::vector<std::string>& lines) : lines_(lines) {}

  void line(std::string_view text) {
    lines_.push_back(std::string(depth_ * 2, ' ') + std::string(text));
  }
  // Each open must be matched later by a close of the same name. The writer tracks only the depth,
  // not the names.
  void open(std::string_view name, Attributes attributes = {}) {
    line(tag(name, attributes) + ">");
    ++depth_;
  }
  void close(std::string_view name) {
    // Decrementing before writing puts a closing tag at its opening tag's indent. An open at depth
    // 2 writes 4 blanks, its children 6, and the close 4 again.
    --depth_;
    line("</" + std::string(name) + ">");
  }
  // Writes a self-closing element at the current depth; the depth is unchanged.
  void empty(std::string_view name, Attributes attributes = {}) {
    line(tag(name, attributes) + "/>");
  }
  // Writes an element with its text content on one line; the depth is unchanged.
  void text(std::string_view name, std::string_view value) {
    line("<" + std::string(name) + ">" + std::string(value) + "</" + std::string(name) + ">");
  }
  void comment(std::string_view text) { line("<!--" + std::string(text) + "-->"); }

 private:
  // Attributes appear in list order, each value escaped: {{"ID", "IDS_I"}} gives `<name
  // ID="IDS_I"`, and the caller appends ">" or "/>".
  static std::string tag(std::string_view name, Attributes attributes) {
    std::string out = "<" + std::string(name);
    for (const auto& [attribute, value] : attributes) {
      out += ' ';
      out += attribute;
      out += "=\"";
      out += escapeAttribute(value);
      out += '"';
    }
    return out;
  }

  std::vector<std::string>& lines_;
  // The nesting level; each level adds two blanks of indent.
  std::size_t depth_ = 0;
};

// The texts of the ExternalTextList, in their order.
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"IDT_INFO_Device", "Velmora Gateways"},
    {"IDT_NAME_DAP1", "EthercatMaster"},
    {"IDT_INFO_DAP1", "Profinet Ethercat Adapter"},
    {"IDT_SUBSLOT_1", "Subslot 1"},
    {"IDT_SUBSLOT_Interface", "Interface"},
    {"IDT_SUBSLOT_Port1", "Port 1"},
    {"IDT_SUBSLOT_Port2", "Port 2"},
    {"IDT_RECORD_NAME_Head", "Parameters of head module"},
    {"IDT_REF_Power", "Percent power"},
    {"IDT_NAME_VS1", "Submodule V1"},
    {"IDT_INFO_VS1", "Description of submodule V1"},
    {"IDT_NAME_IS", "I"},
    {"IDT_NAME_PS1", "P1"},
    {"IDT_NAME_PS2", "P2"},
    {"IDT_NAME_M1", "Module"},
    {"IDT_INFO_M1", "master Ethercat"},
    {"IDT_NAME_FAP", "FAP for Ethercat"},
    {"IDT_INFO_FAP", "Description of FAP for Ethercat"},
    {"IDT_RECORD_NAME_SlotCluster", "Parameters of the FAP"},
    {"IDT_REF_SlotClusterBegin", "Beginning of slot cluster"},
    {"IDT_NAME_M_PB1", "Ethercat Master "},
    {"IDT_INFO_M_PB1", "Description of Ethercat"},
    {"IDT_NAME_S_PB1", "Module of a Ethercat"},
    {"IDT_INFO_S_PB1", "Description of module of a Ethercat"},
    {"IDT_PB_Input", "Digital input EthercatCLIENT"},
    {"IDT_PB_InputBit0", "Digital input bit Ethercat"},
    {"IDT_NAME_S1", "Submodule 1"},
    {"IDT_INFO_S1", "Description of submodule 1"},
    {"IDT_Input_1", "Input byte"},
    {"IDT_Output_1", "Output word"},
    {"IDT_CATEGORY_DI", "Digital Input"},
    {"IDT_INFO_DI", "Description of digital input"},
    {"IDT_CATEGORY_DO", "Digital output"},
    {"IDT_INFO_DO", "Description of digital output"},
    {"IDT_NAME_M1_IDT_REF_channel", "Canale x"},
    {"IDT_REF_reaction_to_cpu_stop", "Reaction to CPU STOP"},
    {"IDT_NAME_M1_Base_Parameters", "Base Parameters"},
    {"IDT_ASSIGN_do_set_substitude_values", "Output substitute value"},
    {"IDT_ASSIGN_do_values_will_hold", "Keep last value"},
    {"IDT_ASSIGN_do_continue_counting", "Continue operation"},
};
// The last rows of the list write the value before the text id.
constexpr std::size_t kValueFirstRows = 3;

// Writes the single access point. The station name fills both ImplementationType and
// DNS_CompatibleName. The only usable module is IDM_1, fixed in slot 1. The interface and two port
// submodules use subslots 32768 to 32770, matching the SubslotList.
void deviceAccessPoint(LineWriter& w, const GsdmlParameters& p) {
  w.open("DeviceAccessPointList");
  w.open("DeviceAccessPointItem", {{"PNIO_Version", "V2.3"},
                                   {"RequiredSchemaVersion", "V2.25"},
                                   {"ID", "IDD_1"},
                                   {"PhysicalSlots", "0..4"},
                                   {"ModuleIdentNumber", "0x00000001"},
                                   {"MinDeviceInterval", "64"},
                                   {"ImplementationType", p.stationName},
                                   {"DNS_CompatibleName", p.stationName},
                                   {"FixedInSlots", "0"},
                                   {"ObjectUUID_LocalIndex", "1"},
                                   {"MultipleWriteSupported", "true"},
                                   {"MaxSupportedRecordSize", "8192"},
                                   {"ParameterizationSpeedupSupported", "true"},
                                   {"PowerOnToCommReady", "350"},
                                   {"DeviceAccessSupported", "true"},
                                   {"SharedDeviceSupported", "true"},
                                   {"CheckDeviceID_Allowed", "false"},
                                   {"NameOfStationNotTransferable", "true"}});
  w.open("ModuleInfo");
  w.empty("Name", {{"TextId", "IDT_NAME_DAP1"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_DAP1"}});
  w.empty("VendorName", {{"Value", "Velmora"}});
  w.empty("OrderNumber", {{"Value", "DIZ9A40"}});
  w.close("ModuleInfo");
  w.open("SubslotList");
  w.empty("SubslotItem", {{"SubslotNumber", "0"}, {"TextId", "IDT_SUBSLOT_1"}});
  w.empty("SubslotItem", {{"SubslotNumber", "32768"}, {"TextId", "IDT_SUBSLOT_Interface"}});
  w.empty("SubslotItem", {{"SubslotNumber", "32769"}, {"TextId", "IDT_SUBSLOT_Port1"}});
  w.empty("SubslotItem", {{"SubslotNumber", "32770"}, {"TextId", "IDT_SUBSLOT_Port2"}});
  w.close("SubslotList");
  // 1440 in each direction is the 1438 data bytes plus one status byte (IOPS or IOCS), and 2880 is
  // both directions together.
  w.empty("IOConfigData",
          {{"MaxInputLength", "1440"}, {"MaxOutputLength", "1440"}, {"MaxDataLength", "2880"}});
  w.open("UseableModules");
  w.empty("ModuleItemRef", {{"ModuleItemTarget", "IDM_1"}, {"FixedInSlots", "1"}});
  w.close("UseableModules");
  w.open("VirtualSubmoduleList");
  w.open("VirtualSubmoduleItem", {{"ID", "IDS_V1"}, {"SubmoduleIdentNumber", "0x00000000"}});
  w.empty("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
  w.open("ModuleInfo");
  w.empty("Name", {{"TextId", "IDT_NAME_VS1"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_VS1"}});
  w.close("ModuleInfo");
  w.close("VirtualSubmoduleItem");
  w.close("VirtualSubmoduleList");
  w.open("SystemDefinedSubmoduleList");
  w.open("InterfaceSubmoduleItem", {{"ID", "IDS_I"},
                                    {"SubmoduleIdentNumber", "0x00000001"},
                                    {"SubslotNumber", "32768"},
                                    {"TextId", "IDT_NAME_IS"},
                                    {"SupportedRT_Classes", "RT_CLASS_1"},
                                    {"SupportedProtocols", "SNMP;LLDP"},
                                    {"SupportedMibs", "MIB2"}});
  w.open("ApplicationRelations");
  w.empty("TimingProperties",
          {{"SendClock", "32"}, {"ReductionRatio", "1 2 4 8 16 32 64 128 256 512"}});
  w.close("ApplicationRelations");
  w.close("InterfaceSubmoduleItem");
  // The two ports differ only in id, subslot and name, so one loop writes both with the same ident
  // number and delays.
  for (const auto& [id, subslot, text] : {std::tuple{"IDS_P1", "32769", "IDT_NAME_PS1"},
                                          std::tuple{"IDS_P2", "32770", "IDT_NAME_PS2"}}) {
    w.empty("PortSubmoduleItem", {{"ID", id},
                                  {"SubmoduleIdentNumber", "0x00000002"},
                                  {"SubslotNumber", subslot},
                                  {"TextId", text},
                                  {"MaxPortRxDelay", "350"},
                                  {"MaxPortTxDelay", "160"}});
  }
  w.close("SystemDefinedSubmoduleList");
  // Both lines are comments, so the fieldbus integration element stays out of the description.
  w.comment(
      " This element tells the engineering tool that the DAP supports fieldbus integration "
      "(slot clusters). ");
  w.comment(" <FieldbusIntegrationSlots MaxSupported=\"127\" Range=\"100..9999\"/> ");
  w.close("DeviceAccessPointItem");
  w.close("DeviceAccessPointList");
}

// Writes the one module, IDM_1, with one OctetString in each direction whose Length carries the
// configured byte count. It also writes one parameter record whose Ref points at
// IDV_reaction_to_cpu_stop, which lists() defines.
void moduleList(LineWriter& w, const GsdmlParameters& p) {
  const std::string inputLength = std::to_string(p.inputLength);
  const std::string outputLength = std::to_string(p.outputLength);
  w.open("ModuleList");
  w.comment(" The normal module, carrying the FAP ");
  w.open("ModuleItem", {{"ID", "IDM_1"}, {"ModuleIdentNumber", "0x00000001"}});
  w.open("ModuleInfo");
  w.empty("Name", {{"TextId", "IDT_NAME_M1"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_M1"}});
  w.empty("OrderNumber", {{"Value", "12345-0040-M"}});
  w.close("ModuleInfo");
  w.open("VirtualSubmoduleList");
  w.open("VirtualSubmoduleItem", {{"ID", "IDM_1"}, {"SubmoduleIdentNumber", "0x00000001"}});
  w.open("IOData", {{"IOPS_Length", "1"}, {"IOCS_Length", "1"}});
  w.open("Input");
  // Input is the data the controller receives from the gateway, so its length comes from
  // PROFINET_NB_OUT (see gsdmlParametersOf).
  w.empty("DataItem",
          {{"DataType", "OctetString"}, {"Length", inputLength}, {"TextId", "IDT_Input_1"}});
  w.close("Input");
  w.open("Output");
  w.empty("DataItem",
          {{"DataType", "OctetString"}, {"Length", outputLength}, {"TextId", "IDT_Output_1"}});
  w.close("Output");
  w.close("IOData");
  w.open("RecordDataList");
  // The Const sets both bytes of record 128 to zero. The Ref's two bits at offset 0 default to 2
  // and allow 0 to 2, matching the three Content values of IDV_reaction_to_cpu_stop.
  w.open("ParameterRecordDataItem", {{"Index", "128"}, {"Length", "2"}});
  w.empty("Name", {{"TextId", "IDT_NAME_M1_IDT_REF_channel"}});
  w.empty("Const", {{"ByteOffset", "0"}, {"Data", "0x00,0x00"}});
  w.empty("Ref", {{"TextId", "IDT_REF_reaction_to_cpu_stop"},
                  {"Visible", "true"},
                  {"DataType", "BitArea"},
                  {"ByteOffset", "0"},
                  {"BitOffset", "0"},
                  {"BitLength", "2"},
                  {"DefaultValue", "2"},
                  {"AllowedValues", "0..2"},
                  {"ValueItemTarget", "IDV_reaction_to_cpu_stop"},
                  {"ID", "IDT_REF_reaction_to_cpu_stop"}});
  w.open("MenuList");
  // The first menu points to the second by its ID, and the second names the Ref's ID, so these ids
  // must stay equal across the record.
  w.open("MenuItem", {{"ID", "IDT_NAME_M1_IDT_REF_channel"}});
  w.empty("Name", {{"TextId", "IDT_NAME_M1_IDT_REF_channel"}});
  w.empty("MenuRef", {{"MenuTarget", "IDT_NAME_M1_Base_Parameters"}});
  w.close("MenuItem");
  w.open("MenuItem", {{"ID", "IDT_NAME_M1_Base_Parameters"}});
  w.empty("Name", {{"TextId", "IDT_NAME_M1_Base_Parameters"}});
  w.empty("ParameterRef", {{"ParameterTarget", "IDT_REF_reaction_to_cpu_stop"}});
  w.close("MenuItem");
  w.close("MenuList");
  w.close("ParameterRecordDataItem");
  w.close("RecordDataList");
  w.open("ModuleInfo");
  w.empty("Name", {{"TextId", "IDT_NAME_M1"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_M1"}});
  w.close("ModuleInfo");
  w.close("VirtualSubmoduleItem");
  w.close("VirtualSubmoduleList");
  w.close("ModuleItem");
  w.close("ModuleList");
}

// Writes the value list, the two categories and the text list that resolve the ValueItemTarget and
// TextIds used above.
void lists(LineWriter& w) {
  w.open("ValueList");
  w.open("ValueItem", {{"ID", "IDV_reaction_to_cpu_stop"}});
  w.open("Assignments");
  w.empty("Assign", {{"TextId", "IDT_ASSIGN_do_set_substitude_values"}, {"Content", "0"}});
  w.empty("Assign", {{"TextId", "IDT_ASSIGN_do_values_will_hold"}, {"Content", "1"}});
  w.empty("Assign", {{"TextId", "IDT_ASSIGN_do_continue_counting"}, {"Content", "2"}});
  w.close("Assignments");
  w.close("ValueItem");
  w.close("ValueList");
  w.open("CategoryList");
  w.open("CategoryItem", {{"ID", "IDC_DI"}, {"TextId", "IDT_CATEGORY_DI"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_DI"}});
  w.close("CategoryItem");
  w.open("CategoryItem", {{"ID", "IDC_DO"}, {"TextId", "IDT_CATEGORY_DO"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_DO"}});
  w.close("CategoryItem");
  w.close("CategoryList");
  w.open("ExternalTextList");
  w.open("PrimaryLanguage");
  const std::size_t count = std::size(kTexts);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& [id, value] = kTexts[i];
    // With the 40 rows of kTexts, rows 0 to 36 write TextId first, and rows 37 to 39 (the three
    // Assign texts) write Value first.
    if (i + kValueFirstRows < count) {
      w.empty("Text", {{"TextId", id}, {"Value", value}});
    } else {
      w.empty("Text", {{"Value", value}, {"TextId", id}});
    }
  }
  w.close("PrimaryLanguage");
  w.close("ExternalTextList");
}

}  // namespace

// The device's output is what the controller sends and the gateway receives. So PROFINET_NB_IN
// sets outputLength and PROFINET_NB_OUT sets inputLength: NB_IN "100" gives Output Length="100". A
// missing or non-integer count gives 1438.
GsdmlParameters gsdmlParametersOf(const ParGenElements& elements) {
  GsdmlParameters p;
  p.outputLength = integerTextOr(elements.textOr("PROFINET_NB_IN", ""), kDefaultLength);
  p.inputLength = integerTextOr(elements.textOr("PROFINET_NB_OUT", ""), kDefaultLength);
  p.stationName = elements.textOr("PROFINET_NAME_STA", "");
  // A name of blanks only also falls back to the default; a name with content is kept as read,
  // untrimmed.
  if (trim(p.stationName).empty()) p.stationName = kDefaultStationName;
  return p;
}

// A missing or unreadable ParGen.xml gives no elements and so every default: 1438 in both
// directions and "SERIAL".
GsdmlParameters Load_Profinet_Param(const std::filesystem::path& parGenPath) {
  return gsdmlParametersOf(readParGenElements(parGenPath));
}

std::vector<std::string> gsdmlLines(const GsdmlParameters& parameters) {
  std::vector<std::string> lines;
  LineWriter w(lines);
  w.line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  w.comment(" A fieldbus integration example. ");
  // The schema location is the namespace, one blank, then a relative schema path, as
  // schemaLocation pairs are written.
  w.open("ISO15745Profile",
         {{"xmlns", kDeviceProfileNamespace},
          {"xmlns:xsi", kSchemaInstanceNamespace},
          {"xsi:schemaLocation",
           std::string(kDeviceProfileNamespace) + " ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd"}});
  w.open("ProfileHeader");
  w.text("ProfileIdentification", "PROFINET Device Profile");
  w.text("ProfileRevision", "1.00");
  w.text("ProfileName", "Device Profile for PROFINET Devices");
  w.text("ProfileSource", "PROFIBUS Nutzerorganisation e. V. (PNO)");
  w.text("ProfileClassID", "Device");
  w.open("ISO15745Reference");
  w.text("ISO15745Part", "4");
  w.text("ISO15745Edition", "1");
  w.text("ProfileTechnology", "GSDML");
  w.close("ISO15745Reference");
  w.close("ProfileHeader");
  w.open("ProfileBody");
  w.open("DeviceIdentity", {{"VendorID", "0x7A3C"}, {"DeviceID", "0x03D1"}});
  w.empty("InfoText", {{"TextId", "IDT_INFO_Device"}});
  w.empty("VendorName", {{"Value", "Velmora"}});
  w.close("DeviceIdentity");
  w.open("DeviceFunction");
  w.empty("Family", {{"MainFamily", "Gateway"}, {"ProductFamily", "DIZ9A40"}});
  w.close("DeviceFunction");
  w.open("ApplicationProcess");
  deviceAccessPoint(w, parameters);
  moduleList(w, parameters);
  lists(w);
  w.close("ApplicationProcess");
  w.close("ProfileBody");
  w.close("ISO15745Profile");
  return lines;
}

std::string gsdmlDocument(const GsdmlParameters& parameters) {
  std::string bytes = "\xEF\xBB\xBF";
  // Every line, including the last, ends with CR LF after the three fixed lead bytes.
  for (const std::string& line : gsdmlLines(parameters)) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

bool Write_GSDML_File(const std::filesystem::path& target, const std::filesystem::path& parGenPath,
                      std::string* error) {
  // The whole document is built in memory before the write starts. Reading ParGen.xml never fails;
  // it falls back to defaults, so only the write can report an error.
  return writeFileAtomically(target, gsdmlDocument(Load_Profinet_Param(parGenPath)), error);
}

}  // namespace quillon
