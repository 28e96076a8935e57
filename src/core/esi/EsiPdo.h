#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

// Process data objects as an ESI file describes them: the PDOs of a device and of a module,
// and their entries.
namespace quillon {

// The data type of a PDO entry (element `DataType` of an entry).
struct TDataType {
  std::string DataType = "INT";  // the element's text; an entry without the element reads INT
  std::string DScale;
  std::string SwapData;

  bool Decode_DataType(pugi::xml_node element);
};

// One entry of a PDO: the object it maps, or a gap when its index is 0.
struct TEntry {
  std::string Fixed;
  std::string Index_;
  std::string SubIndex;
  std::string BitLen;
  std::string Name;
  std::string Comment;  // not localised
  TDataType DataType;

  bool Decode_Entry(pugi::xml_node element);
  // The Fixed text read with the flag rule, default false.
  bool GetFixed() const;
};

// A PDO of a device (`RxPdo`: outputs, master to slave; `TxPdo`: inputs, slave to master).
// Both kinds have the same fields. The mapping state a slave keeps for each of them
// (PDO_Map_Select, Removed, List_AddPDO and their working copies) belongs to the slave model,
// not to this shared description: see TPdoMapState.
struct TDevicePdo {
  std::string Fixed;
  std::string Mandatory;
  std::string Virtual_;
  std::string Sm;  // the sync manager the PDO is assigned to by default; empty when optional
  std::string Su;
  std::string PdoOrder;
  std::string OSFac;
  std::string OSMin;
  std::string OSMax;
  std::string OSIndexInc;
  std::string OverwrittenByModule;
  std::string Index_;  // the PDO's object index, for example #x1A00
  std::string Name;
  std::vector<std::string> ExcludeList;  // indexes of PDOs that cannot be mapped with this one
  std::vector<std::string> ExcludeSmList;
  std::vector<TEntry> EntryList;

  bool Decode_RxPdo(pugi::xml_node element) { return Decode_Pdo(element); }
  bool Decode_TxPdo(pugi::xml_node element) { return Decode_Pdo(element); }
  bool Decode_Pdo(pugi::xml_node element);
  // The Fixed text read with the flag rule, default false.
  bool GetFixed() const;
};

using TRxPdo = TDevicePdo;
using TTxPdo = TDevicePdo;

// An `Exclude` of a module PDO.
struct TModuleExclude {
  std::string DataType;  // the element's text
  std::string DependOnSlot;
  std::string DependOnSlotGroup;

  bool DecodeModuleExclude(pugi::xml_node element);
};

// A PDO of a module placed in a slot. Module PDOs have no mapping state: every one assigned
// to the process data sync manager is used.
struct TModulePdo {
  std::string Fixed;
  std::string Mandatory;
  std::string Virtual_;
  std::string Sm;
  std::string Su;
  std::string PdoOrder;
  std::string OSFac;
  std::string OSMin;
  std::string OSMax;
  std::string OSIndexInc;
  std::string SafetyPdoType;
  std::string SafetyConnNumber;
  std::string Index_;
  std::string Name;
  std::vector<TModuleExclude> ExcludeList;
  std::vector<std::string> ExcludeSmList;
  std::vector<TEntry> EntryList;

  bool Decode_ModuleRxPdo(pugi::xml_node element) { return Decode_Pdo(element); }
  bool Decode_ModuleTxPdo(pugi::xml_node element) { return Decode_Pdo(element); }
  bool Decode_Pdo(pugi::xml_node element);
};

using TModuleRxPdo = TModulePdo;
using TModuleTxPdo = TModulePdo;

}  // namespace quillon
