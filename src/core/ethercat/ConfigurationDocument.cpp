#include "core/ethercat/ConfigurationDocument.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iterator>
#include <new>
#include <optional>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "core/files/AtomicFile.h"
#include "core/files/SafeName.h"
#include "core/text/EsiNumber.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"
#include "core/xml/ParsePosition.h"
#include "core/xml/XmlStreamWriter.h"
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

using xml::childText;
using xml::elementText;
using xml::firstChild;
using xml::XmlStreamWriter;

// ---------------------------------------------------------------- writing

const char* flagText(bool value) {
  return value ? "1" : "0";
}

// The identity texts (vendor id, product code, revision) are stored with "0x" in place of
// the ESI file's "#x" or "#X", so the image builder reads them as plain integer texts.
std::string hexIdentity(const std::string& esiText) {
  return esiToIntegerText(esiText);
}

// The first sync manager whose text, upper-cased and not trimmed, is `kind`.
const TSm* firstSm(const TDevice& device, std::string_view kind) {
  for (const TSm& sm : device.Sm_List) {
    if (asciiUpper(sm.Sm) == kind) return &sm;
  }
  return nullptr;
}

// The six elements of one sync manager, named with `suffix` ("_In" or "_Out"); a sync
// manager the device lacks writes nothing.
void appendSm(XmlStreamWriter& out, const TSm* sm, std::string_view suffix) {
  if (!sm) return;
  out.textElement("Start_Address", suffix, sm->StartAddress);
  out.textElement("Min_Size", suffix, sm->MinSize);
  out.textElement("Max_Size", suffix, sm->MaxSize);
  out.textElement("Default_Size", suffix, sm->DefaultSize);
  out.textElement("Control_Byte", suffix, sm->ControlByte);
  out.textElement("Enable", suffix, sm->Enable);
}

void appendSlots(XmlStreamWriter& out, const TESI_File& slave) {
  out.open("Slots_Conf");
  for (const TSlot_Def& slot : slave.Slots_List) {
    out.open("Slot_Conf");
    out.open("Selected_Modules");
    for (const TModuleForSlot& instance : slot.Select_Module) {
      out.open("Selected_Module");
      out.textElement("Name_Module", instance.ModuleIdent);
      out.textElement("Name_Class", instance.ModuleClass);
      out.textElement("Name_Description", instance.Name);
      out.textElement("Name", instance.ModuleName);
      out.close();
    }
    out.close();
    out.close();
  }
  out.close();
}

// A non-negative count as decimal text, without a temporary string.
struct Decimal {
  explicit Decimal(long long value) {
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    length = static_cast<std::size_t>(result.ptr - digits);
  }
  std::string_view text() const { return {digits, length}; }
  char digits[24];
  std::size_t length = 0;
};

// The mapping state of one direction: one element per PDO of the device, with the removed
// flag of each ESI entry and the inserted objects as positions in the catalogue.
void appendPdoMapping(XmlStreamWriter& out, const char* pdoName,
                      const std::vector<TDevicePdo>& pdos, const std::vector<TPdoMapState>& states,
                      const TPDOMapVarList& catalogue) {
  static const TPdoMapState kUnmapped;
  for (std::size_t i = 0; i < pdos.size(); ++i) {
    const TPdoMapState& state = i < states.size() ? states[i] : kUnmapped;
    out.open(pdoName);
    out.textElement("PDO_Map_Select", flagText(state.PDO_Map_Select));
    out.open("Entry_List");
    for (std::size_t e = 0; e < pdos[i].EntryList.size(); ++e) {
      const bool removed = e < state.EntryList.size() && state.EntryList[e].Removed;
      out.open("Entry");
      out.textElement("Removed", flagText(removed));
      out.close();
    }
    out.close();
    out.open("Add_PDO_List");
    for (const TPDOMapVar* object : state.List_AddPDO) {
      const int position = catalogue.indexOf(object);
      if (position < 0) continue;  // not an object of this direction's catalogue
      out.open("Add_PDO");
      out.textElement("Index", Decimal(position).text());
      out.close();
    }
    out.close();
    out.close();
  }
}

void appendProcessData(XmlStreamWriter& out, const char* objectName,
                       const std::vector<TPD_Def>& objects) {
  for (const TPD_Def& def : objects) {
    out.open(objectName);
    out.textElement("Is_Slot", flagText(def.Is_Slot));
    out.textElement("Slot_Number", Decimal(def.Slot_No).text());
    out.textElement("Slot_Instance_Number", Decimal(def.Slot_InstanceNo).text());
    out.textElement("Fixed", Decimal(def.Fixed).text());
    out.textElement("Mandatory", Decimal(def.Mandatory).text());
    out.textElement("Original_Index", def.OrigIndex);
    out.textElement("Index", def.Index);
    out.textElement("Name", def.Name);
    out.open("Entry_List");
    for (const TPD_Entry_Def& e : def.Entry_List) {
      out.open("Entry");
      out.textElement("Original_Index", e.OrigIndex);
      out.textElement("Index", e.Index);
      out.textElement("SubIndex", e.SubIndex);
      out.textElement("Name", e.Name);
      out.textElement("Datatype", e.Datatype);
      out.textElement("Bit_Len", e.Bit_Len);
      out.textElement("Position", e.Position);
      out.textElement("StartBit", e.StartBit);
      out.textElement("Mnemonic", e.Mnemonic);
      out.close();
    }
    out.close();
    out.close();
  }
}

void appendCoE(XmlStreamWriter& out, const TCoE& esi, const TESI_File& slave) {
  out.open("CoE");
  // Not the order the ESI model keeps them in: EdsFile and DS402Channels come last here.
  out.textElement("SdoInfo", esi.SdoInfo);
  out.textElement("PdoAssign", esi.PdoAssign);
  out.textElement("PdoConfig", esi.PdoConfig);
  out.textElement("PdoUpload", esi.PdoUpload);
  out.textElement("CompleteAccess", esi.CompleteAccess);
  out.textElement("SegmentedSdo", esi.SegmentedSdo);
  out.textElement("DiagHistory", esi.DiagHistory);
  out.textElement("SdoUploadWithMaxLength", esi.SdoUploadWithMaxLength);
  out.textElement("TimeDistribution", esi.TimeDistribution);
  out.textElement("EdsFile", esi.EdsFile);
  out.textElement("DS402Channels", esi.DS402Channels);

  out.open("CoE_Object_List");
  const TCOE_ObjectList& list = slave.COE_Objects_List;
  list.forEachItem([&](const TCOE_ObjectList::ItemView& o) {
    out.open("CoE_Object");
    out.textElement("Enable", flagText(o.Enable));
    out.textElement("Index", o.Index_);
    out.textElement("SubIndex", o.SubIndex);
    out.textElement("Name", o.Name);
    out.textElement("Type", o.Type_);
    out.textElement("BitLength", o.BitLength);
    out.textElement("BitOffset", o.BitOffset);
    out.textElement("Access", o.Access);
    out.textElement("PositionRead", o.PositionRead);
    out.textElement("BitAddressRead", o.BitAddressRead);
    out.textElement("TimeRead", o.TimeRead);
    out.textElement("PositionWrite", o.PositionWrite);
    out.textElement("BitAddressWrite", o.BitAddressWrite);
    out.textElement("OnChangeWrite", flagText(o.OnChangeWrite));
    out.textElement("OnCMDWrite", flagText(o.OnCMDWrite));
    out.textElement("OnTimerWrite", flagText(o.OnTimerWrite));
    out.textElement("TimeWrite", o.TimeWrite);
    out.textElement("Mnemonic", o.Mnemonic);
    out.close();
  });
  out.close();

  out.open("InitCmd_List");
  for (const TInitCmdDef& cmd : slave.Init_Command_List) {
    out.open("InitCmd");
    out.textElement("Index", cmd.Index_);
    out.textElement("SubIndex", cmd.SubIndex);
    out.textElement("Data", cmd.Data);
    out.close();
  }
  out.close();
  out.close();
}

// The parse options of the document: a blank-only value (a mnemonic of one space) is kept;
// indentation between elements is not.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
// Reading the whole document, an element's leading text is held by the element itself rather
// than by a child node of its own: nearly every element of the document is a field with one
// text, so the tree has about half the nodes. Printed, and read through elementText, the
// element is the same.
constexpr unsigned kReadOptions = kParseOptions | pugi::parse_embed_pcdata;

// pugixml's printer writing into the document's stream.
class StreamPrinter final : public pugi::xml_writer {
 public:
  explicit StreamPrinter(XmlStreamWriter& out) : out_(out) {}
  void write(const void* data, std::size_t size) override {
    out_.raw(std::string_view(static_cast<const char*>(data), size));
  }

 private:
  XmlStreamWriter& out_;
};

// An unresolved slave: its element as it was read, printed like the rest of the document.
void appendUnresolved(XmlStreamWriter& out, const TESI_File& slave) {
  pugi::xml_document saved;
  if (!saved.load_buffer(slave.Unresolved_Element.data(), slave.Unresolved_Element.size(),
                         kParseOptions) ||
      !saved.document_element()) {
    throw std::bad_alloc();  // it was printed by pugixml: only memory can make it fail
  }
  StreamPrinter printer(out);
  saved.document_element().print(printer, "", pugi::format_indent, pugi::encoding_utf8);
}

void appendDevice(XmlStreamWriter& out, const TESI_File& slave) {
  if (slave.Unresolved()) {
    appendUnresolved(out, slave);
    return;
  }
  const TEtherCATInfo* info = slave.EtherCATInfo.get();
  const TVendor* vendor = info && info->Vendor ? &*info->Vendor : nullptr;
  const TDevice* device = slave.Device();

  out.open("EtherCAT_Device");
  out.textElement("ESI_FileName", slave.ESIFileName);
  out.textElement("Vendor_Name", vendor ? std::string_view(vendor->Name) : std::string_view());
  out.textElement("Vendor_ID", hexIdentity(vendor ? vendor->Id : std::string()));
  out.open("Info_References");
  if (info) {
    for (const std::string& reference : info->InfoRef_SL)
      out.textElement("Info_Reference", reference);
  }
  out.close();
  out.textElement("Device_Index", Decimal(slave.DeviceIndex).text());
  out.textElement("Enable", slave.Enable ? "True" : "False");
  out.textElement("Device_Name", device ? std::string_view(device->Name) : std::string_view());
  out.textElement("Product_Code",
                  hexIdentity(device ? device->DeviceType.ProductCode : std::string()));
  out.textElement("Revision_Number",
                  hexIdentity(device ? device->DeviceType.RevisionNo : std::string()));
  out.textElement("Node_Address", slave.NodeAddress);
  out.textElement("Mnemonic", slave.Mnemonic);
  const bool hasPdoGroup = device && !device->Slots.ModulePdoGroup_List.empty();
  out.textElement("Alignment",
                  hasPdoGroup
                      ? std::string_view(device->Slots.ModulePdoGroup_List.front().Alignment)
                      : std::string_view("0"));
  appendSlots(out, slave);

  out.open("ProcessData_Conf");
  if (device) {
    appendSm(out, firstSm(*device, "INPUTS"), "_In");
    appendSm(out, firstSm(*device, "OUTPUTS"), "_Out");
  }
  out.close();
  out.open("Mailbox_Conf");
  if (device) {
    appendSm(out, firstSm(*device, "MBOXIN"), "_In");
    appendSm(out, firstSm(*device, "MBOXOUT"), "_Out");
  }
  out.close();

  out.open("PDO_Mapping");
  out.open("PDO_Mapping_Inputs");
  if (device) {
    appendPdoMapping(out, "TxPdo", device->TxPdo_List, slave.TxPdo_Map, slave.List_In_Elemnts_PDO);
  }
  out.close();
  out.open("PDO_Mapping_Outputs");
  if (device) {
    appendPdoMapping(out, "RxPdo", device->RxPdo_List, slave.RxPdo_Map, slave.List_Out_Elemnts_PDO);
  }
  out.close();
  out.close();

  out.open("ProcessData_List_Input");
  appendProcessData(out, "ProcessData_Input", slave.PD_In_List);
  appendProcessData(out, "ProcessData_Input", slave.PD_In_Slot_List);
  out.close();
  out.open("ProcessData_List_Output");
  appendProcessData(out, "ProcessData_Output", slave.PD_Out_List);
  appendProcessData(out, "ProcessData_Output", slave.PD_Out_Slot_List);
  out.close();

  if (device && device->Mailbox.CoE) appendCoE(out, *device->Mailbox.CoE, slave);
  out.close();
}

// The whole document for `DevList`, streamed into `sink`.
// `progress` is asked before each slave; a stop throws OperationCancelled.
void writeDocument(ByteSink& sink, const std::vector<TESI_File>& DevList,
                   const ProgressStep& progress = {}) {
  XmlStreamWriter out(sink);
  out.open("EtherCAT_Master");
  out.open("EtherCAT_List_Devices");
  for (std::size_t i = 0; i < DevList.size(); ++i) {
    if (!goOn(progress, i, DevList.size())) throw OperationCancelled();
    appendDevice(out, DevList[i]);
  }
  out.close();
  out.close();
  out.finish();
}

// ---------------------------------------------------------------- reading

// Calls `visit(child)` for each element child of `parent`, in order; lists are walked by
// position, whatever their children are called.
template <typename Visit>
void forEachElement(pugi::xml_node parent, Visit visit) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) visit(child);
  }
}

// Like forEachElement, but stops as soon as `visit` returns false.
template <typename Visit>
void forEachElementWhile(pugi::xml_node parent, Visit visit) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && !visit(child)) return;
  }
}

// The only text of `element` when it has no other: its own leading text and no child, or a
// single text or CDATA child. Null otherwise (mixed content: see elementText).
const char* singleText(pugi::xml_node element) {
  const pugi::xml_node only = element.first_child();
  if (!only) return element.value();  // "" when it is empty
  if (*element.value() == '\0' && !only.next_sibling() &&
      (only.type() == pugi::node_pcdata || only.type() == pugi::node_cdata))
    return only.value();
  return nullptr;
}

// The own text of `element` into `field`; the usual single text is taken as it is.
void assignText(pugi::xml_node element, std::string& field) {
  if (const char* text = singleText(element)) {
    field.assign(text);
  } else {
    field = elementText(element);
  }
}

// The list flag of `element`: "1" true, anything else false.
bool flagOf(pugi::xml_node element) {
  if (const char* text = singleText(element)) return std::strcmp(text, "1") == 0;
  return elementText(element) == "1";
}

// Walks the element children of `parent` once and calls `take(field, child)` for the first
// child named `names[field]`, for each field: the same children the lookups by name find.
template <std::size_t N, typename Take>
void forFirstOfEachName(pugi::xml_node parent, const char* const (&names)[N], Take take) {
  static_assert(N <= 32);
  std::uint32_t seen = 0;
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const char* name = child.name();
    for (std::size_t field = 0; field < N; ++field) {
      if (std::strcmp(name, names[field]) != 0) continue;
      if (!(seen & (std::uint32_t{1} << field))) {
        seen |= std::uint32_t{1} << field;
        take(field, child);
      }
      break;
    }
  }
}

// The n-th Slot_Conf with the n-th slot, the m-th Selected_Module with its m-th instance.
void restoreSlots(pugi::xml_node slotsConf, TESI_File& slave) {
  std::size_t n = 0;
  forEachElementWhile(slotsConf, [&](pugi::xml_node slotConf) {
    if (n >= slave.Slots_List.size()) return false;
    TSlot_Def& slot = slave.Slots_List[n++];
    std::size_t m = 0;
    forEachElementWhile(firstChild(slotConf, "Selected_Modules"), [&](pugi::xml_node selected) {
      if (m >= slot.Select_Module.size()) return false;
      TModuleForSlot& instance = slot.Select_Module[m++];
      instance.ModuleIdent = childText(selected, "Name_Module");
      instance.ModuleClass = childText(selected, "Name_Class");
      instance.Name = childText(selected, "Name_Description");
      instance.ModuleName = childText(selected, "Name");
      return true;
    });
    return true;
  });
}

// The mapping state of one direction, PDO by position; surplus PDOs and entries are ignored,
// and inserted objects whose position is not in the catalogue are left out.
void restorePdoMapping(pugi::xml_node group, std::vector<TPdoMapState>& states,
                       const TPDOMapVarList& catalogue) {
  std::size_t n = 0;
  forEachElementWhile(group, [&](pugi::xml_node pdo) {
    if (n >= states.size()) return false;
    TPdoMapState& state = states[n++];
    state.PDO_Map_Select = childText(pdo, "PDO_Map_Select") == "1";
    std::size_t m = 0;
    forEachElementWhile(firstChild(pdo, "Entry_List"), [&](pugi::xml_node entry) {
      if (m >= state.EntryList.size()) return false;
      state.EntryList[m++].Removed = childText(entry, "Removed") == "1";
      return true;
    });
    state.List_AddPDO.clear();
    forEachElement(firstChild(pdo, "Add_PDO_List"), [&](pugi::xml_node added) {
      const std::optional<std::int32_t> position = parseIntegerText(childText(added, "Index"));
      if (!position || *position < 0 || static_cast<std::size_t>(*position) >= catalogue.size())
        return;
      state.List_AddPDO.push_back(&catalogue[static_cast<std::size_t>(*position)]);
    });
    return true;
  });
}

// The user fields of one direction's process data. Objects before the first one marked
// Is_Slot "1" are the device's own, matched by position; from that one on they are slot
// objects, matched by their position counted from it. The first object or entry the model
// does not have, or an object without Is_Slot, ends the restoring.
void restoreProcessData(pugi::xml_node list, std::vector<TPD_Def>& fixed,
                        std::vector<TPD_Def>& slots) {
  std::size_t position = 0;
  std::optional<std::size_t> slotStart;
  forEachElementWhile(list, [&](pugi::xml_node object) {
    const pugi::xml_node isSlot = firstChild(object, "Is_Slot");
    if (!isSlot) return false;
    if (!slotStart && elementText(isSlot) == "1") slotStart = position;
    TPD_Def* target = nullptr;
    if (!slotStart) {
      if (position >= fixed.size()) return false;
      target = &fixed[position];
    } else {
      const std::size_t inSlots = position - *slotStart;
      if (inSlots >= slots.size()) return false;
      target = &slots[inSlots];
    }
    ++position;
    bool matched = true;
    std::size_t m = 0;
    forEachElementWhile(firstChild(object, "Entry_List"), [&](pugi::xml_node e) {
      if (m >= target->Entry_List.size()) {
        matched = false;
        return false;
      }
      TPD_Entry_Def& entry = target->Entry_List[m++];
      static const char* const kNames[] = {"Position", "StartBit", "Mnemonic"};
      std::string* const fields[] = {&entry.Position, &entry.StartBit, &entry.Mnemonic};
      forFirstOfEachName(e, kNames, [&](std::size_t field, pugi::xml_node child) {
        assignText(child, *fields[field]);
      });
      return true;
    });
    return matched;
  });
}

// The user fields of the CoE objects, by position; surplus elements are ignored. Each
// element's children are walked once, and only the user fields are copied.
void restoreCoeObjects(pugi::xml_node objects, TCOE_ObjectList& list) {
  static const char* const kNames[] = {"Enable",       "OnChangeWrite", "OnCMDWrite",
                                       "OnTimerWrite", "PositionRead",  "BitAddressRead",
                                       "TimeRead",     "PositionWrite", "BitAddressWrite",
                                       "TimeWrite",    "Mnemonic"};
  std::size_t n = 0;
  forEachElementWhile(objects, [&](pugi::xml_node element) {
    if (n >= list.size()) return false;
    TCOE_Object object = list.UserPart(n);
    bool* const flags[] = {&object.Enable, &object.OnChangeWrite, &object.OnCMDWrite,
                           &object.OnTimerWrite};
    std::string* const texts[] = {&object.PositionRead,  &object.BitAddressRead,  &object.TimeRead,
                                  &object.PositionWrite, &object.BitAddressWrite, &object.TimeWrite,
                                  &object.Mnemonic};
    forFirstOfEachName(element, kNames, [&](std::size_t field, pugi::xml_node child) {
      if (field < std::size(flags)) {
        *flags[field] = flagOf(child);
      } else {
        assignText(child, *texts[field - std::size(flags)]);
      }
    });
    list.Set(n, std::move(object));
    ++n;
    return true;
  });
}

// One slave of the document, or nothing when it is dropped.
std::optional<TESI_File> loadDevice(pugi::xml_node node, const std::filesystem::path& esiFolder,
                                    EsiCache* cache) {
  const std::string fileName = childText(node, "ESI_FileName");
  const std::int32_t deviceIndex = integerTextOr(childText(node, "Device_Index"), -1);
  if (deviceIndex < 0) return std::nullopt;
  // A stored name is a plain file name in ESI_Files; anything that could point elsewhere
  // is treated like a file that is missing.
  if (!isSafePathComponent(fileName)) return std::nullopt;
  const std::filesystem::path esiFile = esiFolder / fileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(esiFile, error)) return std::nullopt;

  TESI_File slave;
  if (!slave.DecodeESI(esiFile, esiFolder, cache)) return std::nullopt;
  if (deviceIndex >= slave.DeviceCount()) return std::nullopt;
  slave.DeviceIndex = deviceIndex;
  slave.Enable = childText(node, "Enable") != "False";
  slave.NodeAddress = childText(node, "Node_Address");
  slave.Mnemonic = childText(node, "Mnemonic");

  // The slot choices go in before the derived lists, which are built from them.
  slave.Prepare_Slots();
  restoreSlots(firstChild(node, "Slots_Conf"), slave);
  slave.Prepare_ProcessDataLists();
  slave.Prepare_COE_Objects();
  slave.Prepare_Init_Command();

  if (const pugi::xml_node mapping = firstChild(node, "PDO_Mapping")) {
    restorePdoMapping(firstChild(mapping, "PDO_Mapping_Inputs"), slave.TxPdo_Map,
                      slave.List_In_Elemnts_PDO);
    restorePdoMapping(firstChild(mapping, "PDO_Mapping_Outputs"), slave.RxPdo_Map,
                      slave.List_Out_Elemnts_PDO);
    slave.Delete_List_PDO_In();
    slave.Delete_List_PDO_Out();
    slave.Create_List_PDO_In();
    slave.Create_List_PDO_Out();
  }
  restoreProcessData(firstChild(node, "ProcessData_List_Input"), slave.PD_In_List,
                     slave.PD_In_Slot_List);
  restoreProcessData(firstChild(node, "ProcessData_List_Output"), slave.PD_Out_List,
                     slave.PD_Out_Slot_List);
  restoreCoeObjects(firstChild(firstChild(node, "CoE"), "CoE_Object_List"), slave.COE_Objects_List);
  return slave;
}

// The slave `node` names, kept unresolved: its element as text, and the fields the editor
// shows in its list.
TESI_File unresolvedDevice(pugi::xml_node node) {
  TESI_File slave;
  slave.ESIFileName = childText(node, "ESI_FileName");
  slave.DeviceIndex = integerTextOr(childText(node, "Device_Index"), -1);
  slave.Enable = childText(node, "Enable") != "False";
  slave.NodeAddress = childText(node, "Node_Address");
  slave.Mnemonic = childText(node, "Mnemonic");
  std::ostringstream text;
  node.print(text, "", pugi::format_raw, pugi::encoding_utf8);
  if (!text) throw std::bad_alloc();
  slave.Unresolved_Element = text.str();
  if (slave.Unresolved_Element.empty()) throw std::bad_alloc();
  return slave;
}

std::size_t itemsOf(const TESI_File& slave) {
  std::size_t items = slave.COE_Objects_List.size();
  for (const std::vector<TPD_Def>* list :
       {&slave.PD_In_List, &slave.PD_Out_List, &slave.PD_In_Slot_List, &slave.PD_Out_Slot_List}) {
    for (const TPD_Def& object : *list)
      items += object.Entry_List.size();
  }
  return items;
}

std::string itemLimitText() {
  return "the configuration holds more than " + std::to_string(kMaxConfigurationItems) +
         " CoE objects and process data entries (the limit of a project)";
}

}  // namespace

std::string configurationLimitError(const std::vector<TESI_File>& DevList) {
  std::size_t items = 0;
  for (const TESI_File& slave : DevList) {
    items += itemsOf(slave);
    if (items > kMaxConfigurationItems) return itemLimitText();
  }
  return {};
}

std::size_t ConfigurationRead::unresolvedCount() const {
  std::size_t count = 0;
  for (const TESI_File& slave : DevList) {
    if (slave.Unresolved()) ++count;
  }
  return count;
}

std::string configurationDocument(const std::vector<TESI_File>& DevList) {
  std::string text;
  StringSink sink(text);
  writeDocument(sink, DevList);
  return text;
}

ContentFingerprint configurationFingerprint(const std::vector<TESI_File>& DevList) {
  FingerprintSink sink;
  writeDocument(sink, DevList);
  return sink.fingerprint();
}

bool Save_Configuration(const std::filesystem::path& file, const std::vector<TESI_File>& DevList,
                        std::string* error, const ProgressStep& progress) {
  if (std::string limit = configurationLimitError(DevList); !limit.empty()) {
    if (error) *error = std::move(limit);
    return false;
  }
  // A cancelled write throws inside the producer: the temporary file goes, the document stays.
  return writeStreamedFileAtomically(
      file, [&](ByteSink& sink) { writeDocument(sink, DevList, progress); }, error);
}

namespace {

// readConfigurationText of `bytes`, which the parse changes in place (no copy of a document
// of hundreds of megabytes). A parse failure's line and column are counted in the unchanged
// text `original()` gives.
template <typename Original>
ConfigurationRead readConfigurationInPlace(std::string& bytes,
                                           const std::filesystem::path& esiFolder, EsiCache* cache,
                                           const ProgressStep& progress, Original original) {
  ConfigurationRead read;
  try {
    if (bytes.size() > kMaxConfigurationBytes) {
      read.error = "the document is larger than " + std::to_string(kMaxConfigurationBytes) +
                   " bytes (the limit of a project)";
      return read;
    }
    if (std::string nul = xml::nulCharacterText(bytes); !nul.empty()) {
      read.error = std::move(nul);
      return read;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data(), bytes.size(), kReadOptions);
    if (!parsed) {
      document.reset();
      read.error = xml::parseFailureText(original(), parsed);
      return read;
    }
    const pugi::xml_node root = firstChild(document, "EtherCAT_Master");
    const pugi::xml_node list = firstChild(root, "EtherCAT_List_Devices");
    if (!list) {
      read.error = root ? "EtherCAT_Master has no EtherCAT_List_Devices"
                        : "the document is not an EtherCAT master configuration";
      return read;
    }
    std::size_t total = 0;
    if (progress)
      for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling())
        total += node.type() == pugi::node_element ? 1 : 0;
    std::size_t items = 0;
    for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
      if (!goOn(progress, read.DevList.size(), total)) {
        read.cancelled = true;
        read.error = "cancelled";
        return read;
      }
      std::optional<TESI_File> slave = loadDevice(node, esiFolder, cache);
      if (!slave) {
        slave = unresolvedDevice(node);
        const std::string& name = slave->ESIFileName;
        if (std::find(read.missingFiles.begin(), read.missingFiles.end(), name) ==
            read.missingFiles.end())
          read.missingFiles.push_back(name);
      }
      items += itemsOf(*slave);
      if (items > kMaxConfigurationItems) {
        read.error = itemLimitText();
        return read;
      }
      read.DevList.push_back(std::move(*slave));
    }
    if (!goOn(progress, read.DevList.size(), total)) {
      read.cancelled = true;
      read.error = "cancelled";
    }
  } catch (const std::bad_alloc&) {
    read.error = "out of memory while reading the configuration";
  } catch (const std::exception& e) {
    read.error = std::string("the configuration could not be read: ") + e.what();
  }
  return read;
}

}  // namespace

ConfigurationRead readConfigurationText(std::string_view documentText,
                                        const std::filesystem::path& esiFolder, EsiCache* cache,
                                        const ProgressStep& progress) {
  if (documentText.size() > kMaxConfigurationBytes) {
    ConfigurationRead read;
    read.error = "the document is larger than " + std::to_string(kMaxConfigurationBytes) +
                 " bytes (the limit of a project)";
    return read;
  }
  std::string bytes;
  try {
    bytes.assign(documentText);
  } catch (const std::bad_alloc&) {
    ConfigurationRead read;
    read.error = "out of memory while reading the configuration";
    return read;
  }
  return readConfigurationInPlace(bytes, esiFolder, cache, progress, [&] { return documentText; });
}

ConfigurationRead readConfiguration(const std::filesystem::path& file,
                                    const std::filesystem::path& esiFolder, EsiCache* cache,
                                    const ProgressStep& progress) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return {};
  ConfigurationRead read;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    read.error = "cannot read " + file.string() + ": " + ec.message();
    return read;
  }
  if (size > kMaxConfigurationBytes) {
    read.error = "the document is larger than " + std::to_string(kMaxConfigurationBytes) +
                 " bytes (the limit of a project)";
    return read;
  }
  std::string bytes;
  try {
    if (!readWholeFile(file, bytes)) {
      read.error = "cannot read " + file.string();
      return read;
    }
  } catch (const std::bad_alloc&) {
    read.error = "out of memory while reading the configuration";
    return read;
  }
  // The parse overwrites the bytes it has read; a failure is placed in a fresh copy.
  std::string again;
  return readConfigurationInPlace(bytes, esiFolder, cache, progress, [&]() -> std::string_view {
    bytes.clear();
    bytes.shrink_to_fit();
    if (!readWholeFile(file, again)) again.clear();
    return again;
  });
}

std::vector<TESI_File> configurationFromText(std::string_view documentText,
                                             const std::filesystem::path& esiFolder,
                                             EsiCache* cache) {
  ConfigurationRead read = readConfigurationText(documentText, esiFolder, cache);
  if (!read.ok()) return {};
  return std::move(read.DevList);
}

std::vector<TESI_File> Load_Configuration(const std::filesystem::path& file,
                                          const std::filesystem::path& esiFolder, EsiCache* cache) {
  ConfigurationRead read = readConfiguration(file, esiFolder, cache);
  if (!read.ok()) return {};
  return std::move(read.DevList);
}

}  // namespace quillon
