/*
 * Holds an editable copy of a modular slave's slot instances and brings it back into the slave.
 * Copy_Slot_List builds the copy, and instanceAt turns a flat instance number into a slot and
 * position by adding up each slot's Select_Module length. Select_Module and Clear_Slot edit one
 * instance through that mapping, and Update_Module_List lists the modules a slot accepts.
 * Apply_Slots then compares the copy with the slave instance by instance and rewrites process data
 * only where a module ident differs.
 */
#include "core/ethercat/SlotEditor.h"

namespace quillon {

namespace {

// Null when instanceAt finds no such number, so callers return false without touching the list.
TModuleForSlot* instanceOf(std::vector<TSlot_Def>& slots, int number) {
  const std::optional<SlotInstanceRef> at = instanceAt(slots, number);
  if (!at) return nullptr;
  return &slots[static_cast<std::size_t>(at->slot)]
              .Select_Module[static_cast<std::size_t>(at->instance)];
}

}  // namespace

std::vector<TSlot_Def> Copy_Slot_List(const TESI_File& slave) {
  std::vector<TSlot_Def> copy;
  copy.reserve(slave.Slots_List.size());
  for (const TSlot_Def& slot : slave.Slots_List) {
    // Each slot's limits and allowed-module lists are copied field by field, and each instance
    // keeps its ident, class, name and module name.
    TSlot_Def& working = copy.emplace_back();
    working.MinInstances = slot.MinInstances;
    working.MaxInstances = slot.MaxInstances;
    working.SlotPdoIncrement = slot.SlotPdoIncrement;
    working.SlotIndexIncrement = slot.SlotIndexIncrement;
    working.ModuleIdent = slot.ModuleIdent;
    working.Module_List_Ident = slot.Module_List_Ident;
    working.Module_List_Class = slot.Module_List_Class;
    working.Select_Module.reserve(slot.Select_Module.size());
    for (const TModuleForSlot& instance : slot.Select_Module) {
      working.Select_Module.push_back(
          {instance.ModuleIdent, instance.ModuleClass, instance.Name, instance.ModuleName});
    }
  }
  return copy;
}

// The instances of a slot are its Select_Module list, which holds MaxInstances of them; the
// list is what is counted, so a slot whose list and limit disagree cannot be indexed past it.
int instanceCount(const std::vector<TSlot_Def>& slots) {
  int count = 0;
  for (const TSlot_Def& slot : slots)
    count += static_cast<int>(slot.Select_Module.size());
  return count;
}

// With slot lengths 2 and 3, number 3 passes slot 0 (sum 2) and lands at slot 1, instance 1; 5 or
// any negative number gives none.
std::optional<SlotInstanceRef> instanceAt(const std::vector<TSlot_Def>& slots, int number) {
  if (number < 0) return std::nullopt;
  int sum = 0;
  for (std::size_t s = 0; s < slots.size(); ++s) {
    const int size = static_cast<int>(slots[s].Select_Module.size());
    if (number < sum + size) return SlotInstanceRef{static_cast<int>(s), number - sum};
    sum += size;
  }
  return std::nullopt;
}

std::vector<TModuleForSlot> Update_Module_List(const TESI_File& slave, const TSlot_Def& slot) {
  std::vector<TModuleForSlot> modules;
  const auto add = [&modules](const TModule& module) {
    modules.push_back(
        {module.ModuleType.ModuleIdent, module.ModuleType.ModuleClass, module.Name, {}});
  };
  // A set ModuleIdent means the slot lists its modules by ident; otherwise it lists them by class,
  // and a missing list yields an empty result.
  if (slot.ModuleIdent) {
    if (!slot.Module_List_Ident) return modules;
    for (const TModuleIdent& ident : *slot.Module_List_Ident) {
      if (const TModule* module = slave.GetModuleByModuleIdent(ident.DataType)) add(*module);
    }
  } else {
    if (!slot.Module_List_Class || !slave.EtherCATInfo) return modules;
    const std::vector<TModule>& catalogue = slave.EtherCATInfo->Modules();
    // Each listed class scans the whole catalogue, so results are grouped by class and a class
    // listed twice adds its modules twice.
    for (const TModuleClass& moduleClass : *slot.Module_List_Class) {
      for (const TModule& module : catalogue) {
        if (module.ModuleType.ModuleClass == moduleClass.Class_) add(module);
      }
    }
  }
  return modules;
}

bool Select_Module(std::vector<TSlot_Def>& slots, int number, const TModuleForSlot& module) {
  TModuleForSlot* instance = instanceOf(slots, number);
  if (!instance) return false;
  instance->Name = module.Name;
  instance->ModuleIdent = module.ModuleIdent;
  instance->ModuleClass = module.ModuleClass;
  return true;
}

bool Clear_Slot(std::vector<TSlot_Def>& slots, int number) {
  TModuleForSlot* instance = instanceOf(slots, number);
  if (!instance) return false;
  // An empty ident marks the instance as empty, so Apply_Slots removes its process data without
  // adding any.
  instance->Name.clear();
  instance->ModuleIdent.clear();
  instance->ModuleClass.clear();
  return true;
}

bool Apply_Slots(TESI_File& slave, const std::vector<TSlot_Def>& slots) {
  bool changed = false;
  // If the slot count differs from the slave's, nothing is applied, but the indexes and init
  // commands below are still rebuilt.
  if (slots.size() == slave.Slots_List.size()) {
    for (std::size_t s = 0; s < slots.size(); ++s) {
      const std::vector<TModuleForSlot>& working = slots[s].Select_Module;
      std::vector<TModuleForSlot>& applied = slave.Slots_List[s].Select_Module;
      if (working.size() != applied.size()) continue;
      for (std::size_t k = 0; k < working.size(); ++k) {
        // Only the ident decides a change; an instance whose class or name alone differs keeps its
        // applied values.
        if (working[k].ModuleIdent == applied[k].ModuleIdent) continue;
        const int slot = static_cast<int>(s);
        const int instance = static_cast<int>(k);
        slave.Delete_PD_Slot(slot, instance);
        if (!working[k].ModuleIdent.empty())
          slave.Add_PD_Slot(slot, instance, working[k].ModuleIdent);
        applied[k].ModuleIdent = working[k].ModuleIdent;
        applied[k].ModuleClass = working[k].ModuleClass;
        applied[k].Name = working[k].Name;
        changed = true;
      }
    }
  }
  slave.CalcNewIndex();
  slave.Prepare_Init_Command();
  return changed;
}

}  // namespace quillon
