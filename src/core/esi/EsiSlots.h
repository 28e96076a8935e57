#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

// The modular description of a device: its slots, the modules each slot accepts, and the
// increments by which the indexes of a module shift for each further occurrence.
namespace quillon {

// A module allowed in a slot by its module ident.
struct TModuleIdent {
  std::string DataType;  // the element's text: the module ident, for example #x00001234
  std::string Default_;  // attribute Default; "1" marks the slot's default module

  bool Decode_ModuleIdent(pugi::xml_node element);
};

// Modules allowed in a slot by their class.
struct TModuleClass {
  std::string Class_;
  std::string VendorId;
  std::string Name;

  bool Decode_ModuleClass(pugi::xml_node element);
};

struct TSlot {
  std::string SlotGroup;
  std::string MinInstances;
  std::string MaxInstances;
  std::string SlotPdoIncrement;
  std::string SlotGroupPdoIncrement;
  std::string SlotIndexIncrement;
  std::string SlotGroupIndexIncrement;
  std::string TreeView;
  std::string Name;
  std::vector<TModuleIdent> ModuleIdent_List;
  std::vector<TModuleClass> ModuleClass_List;

  bool Decode_Slot(pugi::xml_node element);
};

struct TSlotGroupData {
  std::string SlotGroup;
  std::string Name;

  bool Decode_SlotGroupData(pugi::xml_node element);
};

struct TModulePdoGroup {
  std::string DataType;  // the element's text
  std::string Alignment;
  std::string RxPdo;
  std::string TxPdo;

  bool Decode_ModulePdoGroup(pugi::xml_node element);
};

struct TSlotSelections {
  std::string Name;
  std::string ModuleIdent;

  bool Decode_SlotSelections(pugi::xml_node element);
};

// The `Slots` of a device; empty when the device is not modular.
struct TSlots {
  std::string DownloadModuleIdentList;
  std::string DownloadModuleAddressList;
  std::string DownloadModuleListTransition;
  std::string MaxSlotCount;
  std::string MaxSlotGroupCount;
  std::string SlotPdoIncrement;
  std::string SlotGroupPdoIncrement;
  std::string SlotIndexIncrement;
  std::string SlotGroupIndexIncrement;
  std::string IdentifyModuleBy;
  std::vector<TSlot> Slot_List;
  std::vector<TSlotGroupData> SlotGroupData_List;
  std::vector<TModulePdoGroup> ModulePdoGroup_List;
  std::vector<TSlotSelections> SlotSelections_List;

  bool Decode_Slots(pugi::xml_node element);
};

}  // namespace quillon
