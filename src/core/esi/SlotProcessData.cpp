/*
 * Maintains the slot process data lists as slot modules are added and removed. Add_PD_Slot inserts
 * a module's default PDOs, unshifted, in front of the first object of a later slot instance.
 * Delete_PD_Slot drops every object of one instance from both lists. CalcNewIndex then rederives
 * every Index from OrigIndex, so it should follow any change for the indexes to match list
 * positions.
 */
#include "core/esi/EsiFile.h"
#include "core/esi/SlotPdoBuild.h"

namespace quillon {

namespace {

// The position of the first object that comes after instance (slot, instance), or -1.
int firstAfter(const std::vector<TPD_Def>& list, int slot, int instance) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TPD_Def& def = list[i];
    // The result is only meaningful when the list is ordered by slot, then instance, which
    // Add_PD_Slot keeps.
    if (def.Slot_No > slot || (def.Slot_No == slot && def.Slot_InstanceNo > instance)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

void removeInstance(std::vector<TPD_Def>& list, int slot, int instance) {
  // Every object of the instance goes, in whichever position it stands.
  std::erase_if(list, [slot, instance](const TPD_Def& def) {
    return def.Slot_No == slot && def.Slot_InstanceNo == instance;
  });
}

// Each object's Index from its OrigIndex, shifted by its position, and each entry's from its
// OrigIndex, shifted by the number of objects with entries before it.
void renumber(std::vector<TPD_Def>& list, const std::vector<TSlot_Def>& slots, int devicePdoInc,
              int deviceIndexInc) {
  // Counts the objects with entries seen so far. This count, not the list position, multiplies the
  // entry increments.
  std::int64_t withEntries = 0;
  for (std::size_t k = 0; k < list.size(); ++k) {
    TPD_Def& def = list[k];
    const TSlot_Def* slot = def.Slot_No >= 0 && static_cast<std::size_t>(def.Slot_No) < slots.size()
                                ? &slots[static_cast<std::size_t>(def.Slot_No)]
                                : nullptr;
    // A -1 makes increment ignore the slot's part for objects whose Slot_No is not a slot.
    const int slotPdoInc = slot ? slot->SlotPdoIncrement : -1;
    const int slotIndexInc = slot ? slot->SlotIndexIncrement : -1;
    // The PDO delta uses the position k in the whole list. With a device PDO increment of 1 and no
    // slot increment, OrigIndex 0x1A00 at k = 2 becomes 0x1A02.
    def.Index = pd_build::shiftedIndex(
        def.OrigIndex, pd_build::increment(devicePdoInc, slotPdoInc, static_cast<std::int64_t>(k)));
    const std::int64_t entryDelta = pd_build::increment(deviceIndexInc, slotIndexInc, withEntries);
    for (TPD_Entry_Def& entry : def.Entry_List)
      entry.Index = pd_build::shiftedIndex(entry.OrigIndex, entryDelta);
    // An object without entries does not advance the entry multiplier for the objects after it.
    if (!def.Entry_List.empty()) ++withEntries;
  }
}

}  // namespace

bool TESI_File::Delete_PD_Slot(int SlotNum, int InstanceNum) {
  removeInstance(PD_In_Slot_List, SlotNum, InstanceNum);
  removeInstance(PD_Out_Slot_List, SlotNum, InstanceNum);
  return true;
}

void TESI_File::GetStartIndexSlotPD(int SlotNum, int InstanceNum, int& IndIn, int& IndOut) const {
  IndIn = firstAfter(PD_In_Slot_List, SlotNum, InstanceNum);
  IndOut = firstAfter(PD_Out_Slot_List, SlotNum, InstanceNum);
}

bool TESI_File::Add_PD_Slot(int SlotNum, int InstanceNum, const std::string& NameModule) {
  int indIn = -1;
  int indOut = -1;
  // The positions are found before the module is looked up. An unknown module returns false
  // without changing either list.
  GetStartIndexSlotPD(SlotNum, InstanceNum, indIn, indOut);
  const TModule* module = GetModuleByModuleIdent(NameModule);
  if (!module) return false;
  static const std::vector<TSm> kNoSyncManagers;
  const TDevice* device = Device();
  const std::vector<TSm>& smList = device ? device->Sm_List : kNoSyncManagers;
  const auto insert = [&](const std::vector<TModulePdo>& pdos, pd_build::PdoDirection direction,
                          std::vector<TPD_Def>& list, int& at) {
    for (const TModulePdo& pdo : pdos) {
      if (!pd_build::isDefaultPdo(pdo, smList, direction)) continue;
      // Increments of 0 leave Index equal to the ESI text until CalcNewIndex renumbers the list.
      TPD_Def def = pd_build::slotObject(pdo, SlotNum, InstanceNum, 0, 0);
      if (at < 0) {
        list.push_back(std::move(def));
      } else {
        list.insert(list.begin() + at, std::move(def));
        // Advancing the position keeps the module's PDOs in their ESI order ahead of the later
        // instance.
        ++at;
      }
    }
  };
  insert(module->ModuleTxPdo_List, pd_build::PdoDirection::Inputs, PD_In_Slot_List, indIn);
  insert(module->ModuleRxPdo_List, pd_build::PdoDirection::Outputs, PD_Out_Slot_List, indOut);
  return true;
}

void TESI_File::CalcNewIndex() {
  // Both directions use the same device increments and slot table, but each list counts its own
  // positions.
  renumber(PD_In_Slot_List, Slots_List, SlotPdoIncrement, SlotIndexIncrement);
  renumber(PD_Out_Slot_List, Slots_List, SlotPdoIncrement, SlotIndexIncrement);
}

}  // namespace quillon
