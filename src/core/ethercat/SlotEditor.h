#pragma once

#include <optional>
#include <vector>

#include "core/esi/EsiFile.h"

// The slot editor of a modular slave: a working copy of its slot list in which the user
// places a module in each slot instance or empties it, and the apply that brings the changed
// instances into the slave (process data of the slot modules, indexes, init commands).
//
// Instances are numbered flatly over all slots: each slot contributes its MaxInstances
// numbers, in slot order, so row r of the editor's slot grid is instance number r.
namespace quillon {

// Where instance number n lives.
struct SlotInstanceRef {
  int slot = 0;      // position in the slot list
  int instance = 0;  // position within the slot
};

// The working copy of the slave's slots: the same limits, the same allowed-module list (a
// reference into the shared ESI tree) and, per instance, copies of the module placed there and
// of the instance's name.
std::vector<TSlot_Def> Copy_Slot_List(const TESI_File& slave);

// The number of instances of all slots of `slots`.
int instanceCount(const std::vector<TSlot_Def>& slots);
// The slot and instance of instance number `number`, or none beyond the last instance.
std::optional<SlotInstanceRef> instanceAt(const std::vector<TSlot_Def>& slots, int number);

// The modules that may go into `slot`: for a slot by ident, the first module of the file with
// each listed ident (idents without a module skipped); for a slot by class, every module of
// each listed class, in the file's module order. Each carries ModuleIdent, ModuleClass, Name.
std::vector<TModuleForSlot> Update_Module_List(const TESI_File& slave, const TSlot_Def& slot);

// "Select Module": places `module` (ident, class and name) in instance `number` of the working
// copy. False, changing nothing, without such an instance.
bool Select_Module(std::vector<TSlot_Def>& slots, int number, const TModuleForSlot& module);
// "Clear Slot": empties instance `number` of the working copy. False without such an instance.
bool Clear_Slot(std::vector<TSlot_Def>& slots, int number);

// Brings the confirmed working copy into the slave. For each instance whose module ident
// changed (when the copy still has the slave's shape): its slot process data are removed, the
// new module's added (unless the instance is now empty), and its ident, class and name taken
// over; unchanged instances keep their process data and placements. Then, always, the slot
// indexes are recomputed and the init commands rebuilt. True when an instance changed.
bool Apply_Slots(TESI_File& slave, const std::vector<TSlot_Def>& slots);

}  // namespace quillon
