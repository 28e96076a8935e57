/*
 * Builds the slot definitions of the selected device from its ESI slot data and answers questions
 * about them. Prepare_Slots appends one TSlot_Def per ESI slot to Slots_List, caps the instance
 * counts, and gives every instance the slot's default module, if any. Get_InstanceSlot_Number and
 * Get_Slot_by_Instance_Index treat all instances of all slots as one run numbered from zero, in
 * Slots_List order. The module lookups go through the shared EtherCATInfo tree and give null when
 * there is none.
 */
#include "core/esi/EsiFile.h"
#include "core/text/EsiNumber.h"
#include "core/text/IntegerText.h"

namespace quillon {

void TESI_File::Prepare_Slots() {
  const TDevice* device = Device();
  // With no device selected, Slots_List and the increments stay as they were.
  if (!device) return;
  const TSlots& slots = device->Slots;
  SlotPdoIncrement = esiNumberOr(slots.SlotPdoIncrement, -1);
  SlotIndexIncrement = esiNumberOr(slots.SlotIndexIncrement, -1);
  // The count starts from the slots already in Slots_List, so the cap below covers them as well as
  // the new ones.
  int total = Get_InstanceSlot_Number();
  for (const TSlot& slot : slots.Slot_List) {
    TSlot_Def def;
    // A missing or non-integer MinInstances or MaxInstances becomes 0.
    def.MinInstances = integerTextOr(slot.MinInstances, 0);
    def.MaxInstances = integerTextOr(slot.MaxInstances, 0);
    // A count no device has (or below zero) gives a slot without instances, so a broken file
    // cannot make the model grow without bound.
    if (def.MaxInstances < 0 || def.MaxInstances > kMaxEsiCount ||
        total + def.MaxInstances > kMaxEsiCount) {
      def.MaxInstances = 0;
    }
    // The running total only grows by capped counts, so it never exceeds kMaxEsiCount.
    total += def.MaxInstances;
    def.SlotPdoIncrement = esiNumberOr(slot.SlotPdoIncrement, -1);
    def.SlotIndexIncrement = esiNumberOr(slot.SlotIndexIncrement, -1);

    std::string defaultIdent;
    if (!slot.ModuleIdent_List.empty()) {
      def.ModuleIdent = true;
      def.Module_List_Ident = &slot.ModuleIdent_List;
      for (const TModuleIdent& ident : slot.ModuleIdent_List) {
        // When several idents are marked "1", the last one wins.
        if (ident.Default_ == "1") defaultIdent = ident.DataType;
      }
    } else if (!slot.ModuleClass_List.empty()) {
      def.ModuleIdent = false;
      def.Module_List_Class = &slot.ModuleClass_List;
    } else {
      // Neither idents nor classes: a slot by ident with nothing to choose from.
      def.Module_List_Ident = &slot.ModuleIdent_List;
    }

    // An empty default ident, or one the tree does not know, leaves the instances' class and
    // display name empty.
    const TModule* module = defaultIdent.empty() ? nullptr : GetModuleByModuleIdent(defaultIdent);
    def.Select_Module.resize(static_cast<std::size_t>(def.MaxInstances));
    for (int k = 0; k < def.MaxInstances; ++k) {
      TModuleForSlot& instance = def.Select_Module[static_cast<std::size_t>(k)];
      // For a slot "Term" with 3 instances this gives "Term_0", "Term_1" and "Term_2"; with 1
      // instance it gives just "Term".
      instance.ModuleName = def.MaxInstances == 1 ? slot.Name : slot.Name + "_" + std::to_string(k);
      instance.ModuleIdent = defaultIdent;
      if (module) {
        instance.ModuleClass = module->ModuleType.ModuleClass;
        instance.Name = module->Name;
      }
    }
    Slots_List.push_back(std::move(def));
  }
}

int TESI_File::Get_InstanceSlot_Number() const {
  int total = 0;
  for (const TSlot_Def& slot : Slots_List)
    total += slot.MaxInstances;
  return total;
}

int TESI_File::Get_Slot_by_Instance_Index(int InstanceIndex, int& Instance) const {
  int sum = 0;
  for (std::size_t s = 0; s < Slots_List.size(); ++s) {
    const int count = Slots_List[s].MaxInstances;
    // For slots of 2, 0 and 3 instances, index 3 fails the first slot (0 to 1) and the empty
    // second slot, then falls in the third (2 to 4): Instance = 1 and the result is 2.
    if (sum <= InstanceIndex && InstanceIndex < sum + count) {
      Instance = InstanceIndex - sum;
      return static_cast<int>(s);
    }
    sum += count;
  }
  // A negative index or one past the last instance gives -1 with Instance 0.
  Instance = 0;
  return -1;
}

const TModule* TESI_File::GetModuleByModuleIdent(const std::string& ModuleIdent) const {
  return EtherCATInfo ? EtherCATInfo->ModuleByIdent(ModuleIdent) : nullptr;
}

const TModule* TESI_File::GetModuleByName(const std::string& Name, bool ModIdent) const {
  if (!EtherCATInfo) return nullptr;
  // ModIdent true looks Name up as a module ident; otherwise Name is matched against module
  // classes and the first match is returned.
  if (ModIdent) return EtherCATInfo->ModuleByIdent(Name);
  for (const TModule& module : EtherCATInfo->Modules()) {
    if (module.ModuleType.ModuleClass == Name) return &module;
  }
  return nullptr;
}

}  // namespace quillon
