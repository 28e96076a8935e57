#include "core/esi/EsiFile.h"
#include "core/esi/SlotPdoBuild.h"

namespace quillon {

bool TESI_File::Clear_Init_Command() {
  Init_Command_List.clear();
  return true;
}

void TESI_File::Prepare_Init_Command() {
  Clear_Init_Command();
  const TDevice* device = Device();
  if (!device) return;
  const auto add = [this](const TInitCmd& cmd, std::int64_t delta) {
    if (Init_Command_List.size() >= kMaxDerivedItems) return;
    Init_Command_List.push_back(
        TInitCmdDef{pd_build::shiftedIndex(cmd.Index_, delta), cmd.SubIndex, cmd.Data});
  };

  // The commands of the modules in the slots, shifted by the slot increments: the multiplier
  // counts module commands over all slots and instances.
  std::int64_t k = 0;
  for (const TSlot_Def& slot : Slots_List) {
    for (const TModuleForSlot& instance : slot.Select_Module) {
      if (instance.ModuleIdent.empty()) continue;
      const TModule* module = GetModuleByModuleIdent(instance.ModuleIdent);
      if (!module || !module->Mailbox || !module->Mailbox->CoE) continue;
      for (const TInitCmd& cmd : module->Mailbox->CoE->InitCmdList) {
        add(cmd, pd_build::increment(SlotIndexIncrement, slot.SlotIndexIncrement, k));
        ++k;
      }
    }
  }
  // Then the device's own commands, unshifted.
  if (device->Mailbox.CoE) {
    for (const TInitCmd& cmd : device->Mailbox.CoE->InitCmdList)
      add(cmd, 0);
  }
}

}  // namespace quillon
