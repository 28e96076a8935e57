#include <algorithm>

#include "core/esi/EsiFile.h"
#include "core/esi/SlotPdoBuild.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"

namespace quillon {

using pd_build::deviceEntry;
using pd_build::deviceObject;
using pd_build::increment;
using pd_build::isDefaultPdo;
using pd_build::PdoDirection;
using pd_build::slotObject;

namespace {

// A fresh mapping state for each PDO of `pdos`: unmapped, nothing removed or inserted.
std::vector<TPdoMapState> freshStates(const std::vector<TDevicePdo>& pdos) {
  std::vector<TPdoMapState> states(pdos.size());
  for (std::size_t i = 0; i < pdos.size(); ++i)
    states[i].EntryList.resize(pdos[i].EntryList.size());
  return states;
}

// The two catalogues of a device, shared by every slave model of the same tree and device.
struct SharedCatalogues {
  std::shared_ptr<const std::vector<TPDOMapVar>> in;
  std::shared_ptr<const std::vector<TPDOMapVar>> out;
};

// One object per mapped PDO of `pdos`, built from its mapping state.
void createMapped(const std::vector<TDevicePdo>& pdos, const std::vector<TPdoMapState>& states,
                  std::vector<TPD_Def>& list) {
  for (std::size_t i = 0; i < pdos.size() && i < states.size(); ++i) {
    const TPdoMapState& state = states[i];
    if (!state.PDO_Map_Select) continue;
    const TDevicePdo& pdo = pdos[i];
    TPD_Def def = deviceObject(pdo);
    for (std::size_t e = 0; e < pdo.EntryList.size(); ++e) {
      const bool removed = e < state.EntryList.size() && state.EntryList[e].Removed;
      if (!removed) def.Entry_List.push_back(deviceEntry(pdo.EntryList[e]));
    }
    for (const TPDOMapVar* added : state.List_AddPDO) {
      if (!added) continue;
      TPD_Entry_Def entry;
      entry.OrigIndex = added->Index_;
      entry.Index = added->Index_;
      entry.SubIndex = added->SubIndex;
      entry.Name = added->Name;
      entry.Datatype = added->DataType;
      entry.Bit_Len = added->BitSize;
      def.Entry_List.push_back(std::move(entry));
    }
    list.push_back(std::move(def));
  }
}

int entryCount(const std::vector<TPD_Def>& list) {
  int count = 0;
  for (const TPD_Def& def : list)
    count += static_cast<int>(def.Entry_List.size());
  return count;
}

// The number of entries of the slot objects, to bound what a broken file can create.
std::size_t slotEntryCount(const std::vector<TPD_Def>& in, const std::vector<TPD_Def>& out) {
  return static_cast<std::size_t>(entryCount(in)) + static_cast<std::size_t>(entryCount(out));
}

}  // namespace

void TESI_File::ensureMapState() {
  const TDevice* device = Device();
  if (!device) return;
  if (TxPdo_Map.size() != device->TxPdo_List.size()) TxPdo_Map = freshStates(device->TxPdo_List);
  if (RxPdo_Map.size() != device->RxPdo_List.size()) RxPdo_Map = freshStates(device->RxPdo_List);
}

void TESI_File::Prepare_ProcessDataLists() {
  const TDevice* device = Device();
  if (!device) return;
  TxPdo_Map = freshStates(device->TxPdo_List);
  RxPdo_Map = freshStates(device->RxPdo_List);

  // Default process data: the PDOs the ESI assigns to the device's input and output sync
  // managers, with all their entries, marked as mapped.
  for (std::size_t i = 0; i < device->TxPdo_List.size(); ++i) {
    const TTxPdo& pdo = device->TxPdo_List[i];
    if (!isDefaultPdo(pdo, device->Sm_List, PdoDirection::Inputs)) continue;
    TPD_Def def = deviceObject(pdo);
    for (const TEntry& entry : pdo.EntryList)
      def.Entry_List.push_back(deviceEntry(entry));
    PD_In_List.push_back(std::move(def));
    TxPdo_Map[i].PDO_Map_Select = true;
  }
  for (std::size_t i = 0; i < device->RxPdo_List.size(); ++i) {
    const TRxPdo& pdo = device->RxPdo_List[i];
    if (!isDefaultPdo(pdo, device->Sm_List, PdoDirection::Outputs)) continue;
    TPD_Def def = deviceObject(pdo);
    for (const TEntry& entry : pdo.EntryList)
      def.Entry_List.push_back(deviceEntry(entry));
    PD_Out_List.push_back(std::move(def));
    RxPdo_Map[i].PDO_Map_Select = true;
  }

  // The modules in the slots. The multiplier of a slot object is the number of slot objects
  // of the same direction before it, over all slots and instances.
  std::int64_t inPdos = 0;
  std::int64_t inEntries = 0;
  std::int64_t outPdos = 0;
  std::int64_t outEntries = 0;
  std::size_t budget = slotEntryCount(PD_In_Slot_List, PD_Out_Slot_List);
  for (std::size_t s = 0; s < Slots_List.size(); ++s) {
    const TSlot_Def& slot = Slots_List[s];
    for (std::size_t k = 0; k < slot.Select_Module.size(); ++k) {
      const std::string& ident = slot.Select_Module[k].ModuleIdent;
      if (ident.empty()) continue;
      const TModule* module = GetModuleByModuleIdent(ident);
      if (!module) continue;
      const auto place = [&](const std::vector<TModulePdo>& pdos, PdoDirection direction,
                             std::int64_t& pdoCount, std::int64_t& entryCount,
                             std::vector<TPD_Def>& list) {
        for (const TModulePdo& pdo : pdos) {
          if (!isDefaultPdo(pdo, device->Sm_List, direction)) continue;
          budget += pdo.EntryList.size();
          if (budget > kMaxDerivedItems) return;
          const std::int64_t pdoDelta =
              increment(SlotPdoIncrement, slot.SlotPdoIncrement, pdoCount);
          ++pdoCount;
          const std::int64_t entryDelta =
              increment(SlotIndexIncrement, slot.SlotIndexIncrement, entryCount);
          ++entryCount;
          list.push_back(
              slotObject(pdo, static_cast<int>(s), static_cast<int>(k), pdoDelta, entryDelta));
        }
      };
      place(module->ModuleTxPdo_List, PdoDirection::Inputs, inPdos, inEntries, PD_In_Slot_List);
      place(module->ModuleRxPdo_List, PdoDirection::Outputs, outPdos, outEntries, PD_Out_Slot_List);
    }
  }

  // The catalogues of insertable objects, from the first profile's dictionary.
  if (device->Profile_List.empty()) return;
  const auto build = [this, device] {
    Expansion expansion;
    for (const TDicObject& object : device->Profile_List.front().Dictionary.Objects_List) {
      SalvaListePDOMapping(object.Name, object.Index_, "0", object.Type_, object.BitSize,
                           object.Flags.PdoMapping, expansion);
    }
  };
  if (!List_In_Elemnts_PDO.empty() || !List_Out_Elemnts_PDO.empty()) {
    build();  // the lists already hold objects: append to them
    return;
  }
  const auto shared = std::static_pointer_cast<const SharedCatalogues>(EtherCATInfo->Memo(
      "catalogues:" + std::to_string(DeviceIndex), [&]() -> std::shared_ptr<const void> {
        build();
        auto catalogues = std::make_shared<SharedCatalogues>();
        catalogues->in = List_In_Elemnts_PDO.shared();
        catalogues->out = List_Out_Elemnts_PDO.shared();
        return catalogues;
      }));
  List_In_Elemnts_PDO.share(shared->in);
  List_Out_Elemnts_PDO.share(shared->out);
}

void TESI_File::Delete_List_PDO_In() {
  PD_In_List.clear();
}

void TESI_File::Delete_List_PDO_Out() {
  PD_Out_List.clear();
}

void TESI_File::Create_List_PDO_In() {
  const TDevice* device = Device();
  if (!device) return;
  ensureMapState();
  createMapped(device->TxPdo_List, TxPdo_Map, PD_In_List);
}

void TESI_File::Create_List_PDO_Out() {
  const TDevice* device = Device();
  if (!device) return;
  ensureMapState();
  createMapped(device->RxPdo_List, RxPdo_Map, PD_Out_List);
}

int TESI_File::GetPDInputEntryNum(bool WithSlots) const {
  return entryCount(PD_In_List) + (WithSlots ? entryCount(PD_In_Slot_List) : 0);
}

int TESI_File::GetPDOutputEntryNum(bool WithSlots) const {
  return entryCount(PD_Out_List) + (WithSlots ? entryCount(PD_Out_Slot_List) : 0);
}

void TESI_File::SalvaListePDOMapping(const std::string& Name, const std::string& Index,
                                     const std::string& SubInd, const std::string& DataType,
                                     const std::string& BitSize, const std::string& FlagPDO) {
  Expansion expansion;
  SalvaListePDOMapping(Name, Index, SubInd, DataType, BitSize, FlagPDO, expansion);
}

bool TESI_File::Expansion::enter(const TDicDataType* type) {
  // A type that contains itself, nesting deeper than any device does, or an expansion that has
  // already taken more steps than any dictionary needs, contributes nothing from here on.
  if (++steps > kMaxExpansionSteps) return false;
  if (path.size() >= static_cast<std::size_t>(kMaxDataTypeDepth)) return false;
  if (std::find(path.begin(), path.end(), type) != path.end()) return false;
  path.push_back(type);
  return true;
}

void TESI_File::SalvaListePDOMapping(const std::string& Name, const std::string& Index,
                                     const std::string& SubInd, const std::string& DataType,
                                     const std::string& BitSize, const std::string& FlagPDO,
                                     Expansion& expansion) {
  const TDevice* device = Device();
  const TDictionary* dictionary =
      device && !device->Profile_List.empty() ? &device->Profile_List.front().Dictionary : nullptr;
  const std::string flags = asciiUpper(FlagPDO);
  const bool toInputs = flags.find('T') != std::string::npos;
  const bool toOutputs = flags.find('R') != std::string::npos;
  const auto add = [&](const std::string& subIndex, const std::string& dataType,
                       const std::string& bitSize, const std::string& name) {
    const TPDOMapVar item{name, Index, subIndex, dataType, bitSize};
    if (toInputs && List_In_Elemnts_PDO.size() < kMaxDerivedItems) {
      List_In_Elemnts_PDO.push_back(item);
    }
    if (toOutputs && List_Out_Elemnts_PDO.size() < kMaxDerivedItems) {
      List_Out_Elemnts_PDO.push_back(item);
    }
  };

  const TDicDataType* type = dictionary ? dictionary->GetDataType(DataType) : nullptr;
  if (!type) {
    add(SubInd, DataType, BitSize, Name);
    return;
  }
  if (type->BaseType.empty() && type->SubItemList.empty() && type->ArrayInfoList.empty() &&
      type->EnumInfoList.empty()) {
    add(SubInd, DataType, type->BitSize, Name);
    return;
  }
  if (!type->SubItemList.empty()) {
    // A record: each member in turn.
    if (!expansion.enter(type)) return;
    for (const TSubItem& sub : type->SubItemList) {
      SalvaListePDOMapping(sub.Name.empty() ? Name : Name + "\\" + sub.Name, Index,
                           sub.SubIdx.empty() ? SubInd : sub.SubIdx, sub.SIType, sub.BitSize,
                           sub.Flags.PdoMapping.empty() ? FlagPDO : sub.Flags.PdoMapping,
                           expansion);
    }
    expansion.leave();
    return;
  }
  if (!type->ArrayInfoList.empty() && (toInputs || toOutputs)) {
    // An array: one object per element. Without a known base type there is no size to give
    // the elements, and the array adds nothing (as in the CoE object list).
    const TDicDataType* base = dictionary->GetDataType(type->BaseType);
    if (!base) return;
    const std::int64_t lower = integerTextOr(type->ArrayInfoList.front().LBound, 0);
    std::int64_t count = integerTextOr(type->ArrayInfoList.front().Elements, 0);
    if (count > kMaxEsiCount) count = 0;
    for (std::int64_t k = 0; k < count; ++k) {
      // Once every list this array adds to is full, the remaining elements add nothing: stop
      // instead of building their names.
      if ((!toInputs || List_In_Elemnts_PDO.size() >= kMaxDerivedItems) &&
          (!toOutputs || List_Out_Elemnts_PDO.size() >= kMaxDerivedItems))
        break;
      const std::string c = std::to_string(lower + k);
      add(c, type->BaseType, base->BitSize, Name + "_" + c);
    }
  }
}

}  // namespace quillon
