#pragma once

#include <string>
#include <vector>

#include "core/esi/EsiSlots.h"

// The slots of a modular slave: each slot has a fixed number of instances, and each instance
// holds one module (or none).
namespace quillon {

// One instance of a slot.
struct TModuleForSlot {
  std::string ModuleIdent;  // the module placed here; empty when the instance is empty
  std::string ModuleClass;  // that module's class
  std::string Name;         // that module's display name
  std::string ModuleName;   // the instance's own name: the slot's name ("_k" added if several)
};

// One slot of a slave model.
struct TSlot_Def {
  int MinInstances = -1;        // stored, not enforced here
  int MaxInstances = -1;        // the number of instances, the size of Select_Module
  int SlotPdoIncrement = -1;    // the slot's own PDO index increment; -1 when none
  int SlotIndexIncrement = -1;  // the slot's own object index increment; -1 when none
  std::vector<TModuleForSlot> Select_Module;
  bool ModuleIdent = true;  // the slot names its modules by ident (true) or by class (false)
  // Module_List: the allowed modules as the ESI slot lists them, in the shared ESI tree (not
  // owned; valid while a slave model holds the tree). ModuleIdent true: the slot's
  // ModuleIdent_List; false: its ModuleClass_List. The other pointer is null.
  const std::vector<TModuleIdent>* Module_List_Ident = nullptr;
  const std::vector<TModuleClass>* Module_List_Class = nullptr;
};

}  // namespace quillon
