#include "core/ethercat/ConfigurationDocument.h"

#include <algorithm>
#include <cstddef>
#include <exception>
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
#include "core/xml/XmlText.h"

namespace quillon {
namespace {

using xml::appendElement;
using xml::appendTextElement;
using xml::childText;
using xml::elementText;
using xml::firstChild;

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
void appendSm(pugi::xml_node group, const TSm* sm, const std::string& suffix) {
  if (!sm) return;
  appendTextElement(group, ("Start_Address" + suffix).c_str(), sm->StartAddress);
  appendTextElement(group, ("Min_Size" + suffix).c_str(), sm->MinSize);
  appendTextElement(group, ("Max_Size" + suffix).c_str(), sm->MaxSize);
  appendTextElement(group, ("Default_Size" + suffix).c_str(), sm->DefaultSize);
  appendTextElement(group, ("Control_Byte" + suffix).c_str(), sm->ControlByte);
  appendTextElement(group, ("Enable" + suffix).c_str(), sm->Enable);
}

void appendSlots(pugi::xml_node device, const TESI_File& slave) {
  pugi::xml_node slots = appendElement(device, "Slots_Conf");
  for (const TSlot_Def& slot : slave.Slots_List) {
    pugi::xml_node modules = appendElement(appendElement(slots, "Slot_Conf"), "Selected_Modules");
    for (const TModuleForSlot& instance : slot.Select_Module) {
      pugi::xml_node module = appendElement(modules, "Selected_Module");
      appendTextElement(module, "Name_Module", instance.ModuleIdent);
      appendTextElement(module, "Name_Class", instance.ModuleClass);
      appendTextElement(module, "Name_Description", instance.Name);
      appendTextElement(module, "Name", instance.ModuleName);
    }
  }
}

// The mapping state of one direction: one element per PDO of the device, with the removed
// flag of each ESI entry and the inserted objects as positions in the catalogue.
void appendPdoMapping(pugi::xml_node group, const char* pdoName,
                      const std::vector<TDevicePdo>& pdos, const std::vector<TPdoMapState>& states,
                      const TPDOMapVarList& catalogue) {
  static const TPdoMapState kUnmapped;
  for (std::size_t i = 0; i < pdos.size(); ++i) {
    const TPdoMapState& state = i < states.size() ? states[i] : kUnmapped;
    pugi::xml_node pdo = appendElement(group, pdoName);
    appendTextElement(pdo, "PDO_Map_Select", flagText(state.PDO_Map_Select));
    pugi::xml_node entries = appendElement(pdo, "Entry_List");
    for (std::size_t e = 0; e < pdos[i].EntryList.size(); ++e) {
      const bool removed = e < state.EntryList.size() && state.EntryList[e].Removed;
      appendTextElement(appendElement(entries, "Entry"), "Removed", flagText(removed));
    }
    pugi::xml_node added = appendElement(pdo, "Add_PDO_List");
    for (const TPDOMapVar* object : state.List_AddPDO) {
      const int position = catalogue.indexOf(object);
      if (position < 0) continue;  // not an object of this direction's catalogue
      appendTextElement(appendElement(added, "Add_PDO"), "Index", std::to_string(position));
    }
  }
}

void appendProcessData(pugi::xml_node list, const char* objectName,
                       const std::vector<TPD_Def>& objects) {
  for (const TPD_Def& def : objects) {
    pugi::xml_node object = appendElement(list, objectName);
    appendTextElement(object, "Is_Slot", flagText(def.Is_Slot));
    appendTextElement(object, "Slot_Number", std::to_string(def.Slot_No));
    appendTextElement(object, "Slot_Instance_Number", std::to_string(def.Slot_InstanceNo));
    appendTextElement(object, "Fixed", std::to_string(def.Fixed));
    appendTextElement(object, "Mandatory", std::to_string(def.Mandatory));
    appendTextElement(object, "Original_Index", def.OrigIndex);
    appendTextElement(object, "Index", def.Index);
    appendTextElement(object, "Name", def.Name);
    pugi::xml_node entries = appendElement(object, "Entry_List");
    for (const TPD_Entry_Def& e : def.Entry_List) {
      pugi::xml_node entry = appendElement(entries, "Entry");
      appendTextElement(entry, "Original_Index", e.OrigIndex);
      appendTextElement(entry, "Index", e.Index);
      appendTextElement(entry, "SubIndex", e.SubIndex);
      appendTextElement(entry, "Name", e.Name);
      appendTextElement(entry, "Datatype", e.Datatype);
      appendTextElement(entry, "Bit_Len", e.Bit_Len);
      appendTextElement(entry, "Position", e.Position);
      appendTextElement(entry, "StartBit", e.StartBit);
      appendTextElement(entry, "Mnemonic", e.Mnemonic);
    }
  }
}

void appendCoE(pugi::xml_node device, const TCoE& esi, const TESI_File& slave) {
  pugi::xml_node coe = appendElement(device, "CoE");
  // Not the order the ESI model keeps them in: EdsFile and DS402Channels come last here.
  appendTextElement(coe, "SdoInfo", esi.SdoInfo);
  appendTextElement(coe, "PdoAssign", esi.PdoAssign);
  appendTextElement(coe, "PdoConfig", esi.PdoConfig);
  appendTextElement(coe, "PdoUpload", esi.PdoUpload);
  appendTextElement(coe, "CompleteAccess", esi.CompleteAccess);
  appendTextElement(coe, "SegmentedSdo", esi.SegmentedSdo);
  appendTextElement(coe, "DiagHistory", esi.DiagHistory);
  appendTextElement(coe, "SdoUploadWithMaxLength", esi.SdoUploadWithMaxLength);
  appendTextElement(coe, "TimeDistribution", esi.TimeDistribution);
  appendTextElement(coe, "EdsFile", esi.EdsFile);
  appendTextElement(coe, "DS402Channels", esi.DS402Channels);

  pugi::xml_node objects = appendElement(coe, "CoE_Object_List");
  const TCOE_ObjectList& list = slave.COE_Objects_List;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TCOE_Object o = list[i];
    pugi::xml_node object = appendElement(objects, "CoE_Object");
    appendTextElement(object, "Enable", flagText(o.Enable));
    appendTextElement(object, "Index", o.Index_);
    appendTextElement(object, "SubIndex", o.SubIndex);
    appendTextElement(object, "Name", o.Name);
    appendTextElement(object, "Type", o.Type_);
    appendTextElement(object, "BitLength", o.BitLength);
    appendTextElement(object, "BitOffset", o.BitOffset);
    appendTextElement(object, "Access", o.Access);
    appendTextElement(object, "PositionRead", o.PositionRead);
    appendTextElement(object, "BitAddressRead", o.BitAddressRead);
    appendTextElement(object, "TimeRead", o.TimeRead);
    appendTextElement(object, "PositionWrite", o.PositionWrite);
    appendTextElement(object, "BitAddressWrite", o.BitAddressWrite);
    appendTextElement(object, "OnChangeWrite", flagText(o.OnChangeWrite));
    appendTextElement(object, "OnCMDWrite", flagText(o.OnCMDWrite));
    appendTextElement(object, "OnTimerWrite", flagText(o.OnTimerWrite));
    appendTextElement(object, "TimeWrite", o.TimeWrite);
    appendTextElement(object, "Mnemonic", o.Mnemonic);
  }

  pugi::xml_node commands = appendElement(coe, "InitCmd_List");
  for (const TInitCmdDef& cmd : slave.Init_Command_List) {
    pugi::xml_node command = appendElement(commands, "InitCmd");
    appendTextElement(command, "Index", cmd.Index_);
    appendTextElement(command, "SubIndex", cmd.SubIndex);
    appendTextElement(command, "Data", cmd.Data);
  }
}

// The parse options of the document: a blank-only value (a mnemonic of one space) is kept;
// indentation between elements is not.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// An unresolved slave: its element as it was read.
void appendUnresolved(pugi::xml_node list, const TESI_File& slave) {
  pugi::xml_document saved;
  if (!saved.load_buffer(slave.Unresolved_Element.data(), slave.Unresolved_Element.size(),
                         kParseOptions) ||
      !saved.document_element()) {
    throw std::bad_alloc();  // it was printed by pugixml: only memory can make it fail
  }
  if (!list.append_copy(saved.document_element())) throw std::bad_alloc();
}

void appendDevice(pugi::xml_node list, const TESI_File& slave) {
  if (slave.Unresolved()) {
    appendUnresolved(list, slave);
    return;
  }
  const TEtherCATInfo* info = slave.EtherCATInfo.get();
  const TVendor* vendor = info && info->Vendor ? &*info->Vendor : nullptr;
  const TDevice* device = slave.Device();

  pugi::xml_node node = appendElement(list, "EtherCAT_Device");
  appendTextElement(node, "ESI_FileName", slave.ESIFileName);
  appendTextElement(node, "Vendor_Name", vendor ? vendor->Name : std::string());
  appendTextElement(node, "Vendor_ID", hexIdentity(vendor ? vendor->Id : std::string()));
  pugi::xml_node references = appendElement(node, "Info_References");
  if (info) {
    for (const std::string& reference : info->InfoRef_SL)
      appendTextElement(references, "Info_Reference", reference);
  }
  appendTextElement(node, "Device_Index", std::to_string(slave.DeviceIndex));
  appendTextElement(node, "Enable", slave.Enable ? "True" : "False");
  appendTextElement(node, "Device_Name", device ? device->Name : std::string());
  appendTextElement(node, "Product_Code",
                    hexIdentity(device ? device->DeviceType.ProductCode : std::string()));
  appendTextElement(node, "Revision_Number",
                    hexIdentity(device ? device->DeviceType.RevisionNo : std::string()));
  appendTextElement(node, "Node_Address", slave.NodeAddress);
  appendTextElement(node, "Mnemonic", slave.Mnemonic);
  const bool hasPdoGroup = device && !device->Slots.ModulePdoGroup_List.empty();
  appendTextElement(node, "Alignment",
                    hasPdoGroup ? device->Slots.ModulePdoGroup_List.front().Alignment : "0");
  appendSlots(node, slave);

  pugi::xml_node processData = appendElement(node, "ProcessData_Conf");
  pugi::xml_node mailbox = appendElement(node, "Mailbox_Conf");
  if (device) {
    appendSm(processData, firstSm(*device, "INPUTS"), "_In");
    appendSm(processData, firstSm(*device, "OUTPUTS"), "_Out");
    appendSm(mailbox, firstSm(*device, "MBOXIN"), "_In");
    appendSm(mailbox, firstSm(*device, "MBOXOUT"), "_Out");
  }

  pugi::xml_node mapping = appendElement(node, "PDO_Mapping");
  pugi::xml_node inputs = appendElement(mapping, "PDO_Mapping_Inputs");
  pugi::xml_node outputs = appendElement(mapping, "PDO_Mapping_Outputs");
  if (device) {
    appendPdoMapping(inputs, "TxPdo", device->TxPdo_List, slave.TxPdo_Map,
                     slave.List_In_Elemnts_PDO);
    appendPdoMapping(outputs, "RxPdo", device->RxPdo_List, slave.RxPdo_Map,
                     slave.List_Out_Elemnts_PDO);
  }

  pugi::xml_node in = appendElement(node, "ProcessData_List_Input");
  appendProcessData(in, "ProcessData_Input", slave.PD_In_List);
  appendProcessData(in, "ProcessData_Input", slave.PD_In_Slot_List);
  pugi::xml_node out = appendElement(node, "ProcessData_List_Output");
  appendProcessData(out, "ProcessData_Output", slave.PD_Out_List);
  appendProcessData(out, "ProcessData_Output", slave.PD_Out_Slot_List);

  if (device && device->Mailbox.CoE) appendCoE(node, *device->Mailbox.CoE, slave);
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

// Copies the text of child `name` into `field` when the child is present.
void copyWhenPresent(pugi::xml_node parent, const char* name, std::string& field) {
  if (const pugi::xml_node child = firstChild(parent, name)) field = elementText(child);
}

// Sets `field` from the list flag of child `name` ("1" true, anything else false) when present.
void flagWhenPresent(pugi::xml_node parent, const char* name, bool& field) {
  if (const pugi::xml_node child = firstChild(parent, name)) field = elementText(child) == "1";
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
      copyWhenPresent(e, "Position", entry.Position);
      copyWhenPresent(e, "StartBit", entry.StartBit);
      copyWhenPresent(e, "Mnemonic", entry.Mnemonic);
      return true;
    });
    return matched;
  });
}

// The user fields of the CoE objects, by position; surplus elements are ignored.
void restoreCoeObjects(pugi::xml_node objects, TCOE_ObjectList& list) {
  std::size_t n = 0;
  forEachElementWhile(objects, [&](pugi::xml_node element) {
    if (n >= list.size()) return false;
    TCOE_Object object = list[n];
    flagWhenPresent(element, "Enable", object.Enable);
    flagWhenPresent(element, "OnChangeWrite", object.OnChangeWrite);
    flagWhenPresent(element, "OnCMDWrite", object.OnCMDWrite);
    flagWhenPresent(element, "OnTimerWrite", object.OnTimerWrite);
    copyWhenPresent(element, "PositionRead", object.PositionRead);
    copyWhenPresent(element, "BitAddressRead", object.BitAddressRead);
    copyWhenPresent(element, "TimeRead", object.TimeRead);
    copyWhenPresent(element, "PositionWrite", object.PositionWrite);
    copyWhenPresent(element, "BitAddressWrite", object.BitAddressWrite);
    copyWhenPresent(element, "TimeWrite", object.TimeWrite);
    copyWhenPresent(element, "Mnemonic", object.Mnemonic);
    list.Set(n, object);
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
  pugi::xml_document document;
  pugi::xml_node list =
      appendElement(appendElement(document, "EtherCAT_Master"), "EtherCAT_List_Devices");
  for (const TESI_File& slave : DevList)
    appendDevice(list, slave);
  return xml::toString(document, false);
}

bool Save_Configuration(const std::filesystem::path& file, const std::vector<TESI_File>& DevList,
                        std::string* error) {
  if (std::string limit = configurationLimitError(DevList); !limit.empty()) {
    if (error) *error = std::move(limit);
    return false;
  }
  return writeMadeFileAtomically(
      file, [&] { return configurationDocument(DevList); }, error);
}

ConfigurationRead readConfigurationText(std::string_view documentText,
                                        const std::filesystem::path& esiFolder, EsiCache* cache) {
  ConfigurationRead read;
  try {
    if (documentText.size() > kMaxConfigurationBytes) {
      read.error = "the document is larger than " + std::to_string(kMaxConfigurationBytes) +
                   " bytes (the limit of a project)";
      return read;
    }
    if (std::string nul = xml::nulCharacterText(documentText); !nul.empty()) {
      read.error = std::move(nul);
      return read;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(documentText.data(), documentText.size(), kParseOptions);
    if (!parsed) {
      read.error = xml::parseFailureText(documentText, parsed);
      return read;
    }
    const pugi::xml_node root = firstChild(document, "EtherCAT_Master");
    const pugi::xml_node list = firstChild(root, "EtherCAT_List_Devices");
    if (!list) {
      read.error = root ? "EtherCAT_Master has no EtherCAT_List_Devices"
                        : "the document is not an EtherCAT master configuration";
      return read;
    }
    std::size_t items = 0;
    for (pugi::xml_node node = list.first_child(); node; node = node.next_sibling()) {
      if (node.type() != pugi::node_element) continue;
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
  } catch (const std::bad_alloc&) {
    read.error = "out of memory while reading the configuration";
  } catch (const std::exception& e) {
    read.error = std::string("the configuration could not be read: ") + e.what();
  }
  return read;
}

ConfigurationRead readConfiguration(const std::filesystem::path& file,
                                    const std::filesystem::path& esiFolder, EsiCache* cache) {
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
  return readConfigurationText(bytes, esiFolder, cache);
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
