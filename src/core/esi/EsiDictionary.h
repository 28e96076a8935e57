#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

// The CoE object dictionary of an ESI device profile: data types (basic types, records with
// sub-items, arrays, enumerations), unit types and objects. Every value is the text of the file.
namespace quillon {

// The access rights and PDO mapping of an object or sub-item (element `Flags`).
struct TFlags {
  std::string Access;        // child Access: "ro", "rw", "wo", ...
  std::string AccReadRest;   // attribute ReadRestrictions of Access
  std::string AccWriteRest;  // attribute WriteRestrictions of Access
  std::string Category;
  std::string PdoMapping;  // "T" mappable into inputs, "R" into outputs, "TR" both
  std::string Attribute;
  std::string SdoAccess;
  std::string Backup;
  std::string Setting;

  bool Decode_Flags(pugi::xml_node element);
};

// One entry of `UnitTypes`.
struct TUnitType {
  std::string NotationIndex;
  std::string Index;
  std::string Name;
  std::string Symbol;

  bool Decode_UnitType(pugi::xml_node element);
};

// The bounds of an array data type.
struct TArrayInfo {
  std::string LBound;
  std::string Elements;

  bool Decode_ArrayInfo(pugi::xml_node element);
};

// One member of a record data type.
struct TSubItem {
  std::string SubIdx;
  std::string Name;         // not localised
  std::string DisplayName;  // localised
  std::string SIType;       // child Type: the name of the member's data type
  std::string Comment;
  std::string BitSize;
  std::string BitOffs;
  TFlags Flags;

  bool Decode_SubItem(pugi::xml_node element);
};

// One value of an enumeration data type.
struct TEnumInfo {
  std::string Text;
  std::string Enum;
  std::string Comment;

  bool Decode_EnumInfo(pugi::xml_node element);
};

// A data type of the dictionary, found by its `Name`.
struct TDicDataType {
  std::string Index_;
  std::string Name;  // not localised: objects and sub-items refer to the type by it
  std::string BaseType;
  std::string Comment;
  std::string BitSize;
  std::vector<TArrayInfo> ArrayInfoList;
  std::vector<TSubItem> SubItemList;
  std::vector<TEnumInfo> EnumInfoList;

  bool Decode_DataType(pugi::xml_node element);
};

// One object of the dictionary.
struct TDicObject {
  std::string Index_;
  std::string Name;
  std::string Comment;
  std::string Type_;  // the name of the object's data type
  std::string BitSize;
  TFlags Flags;

  bool Decode_Object(pugi::xml_node element);
};

struct TDictionary {
  std::vector<TUnitType> UnitTypes_List;
  std::vector<TDicDataType> DataTypes_List;
  std::vector<TDicObject> Objects_List;

  bool Decode_Dictionary(pugi::xml_node element);
  bool Decode_UnitTypes(pugi::xml_node element);
  bool Decode_DataTypes(pugi::xml_node element);
  bool Decode_Objects(pugi::xml_node element);

  // The first data type whose Name is exactly `NameDataType` (case-sensitive); null when none.
  const TDicDataType* GetDataType(const std::string& NameDataType) const;

  // Positions of DataTypes_List sorted by name (first occurrence first), built when decoding
  // ends, so a lookup stays fast in dictionaries of thousands of types. Used only while it
  // matches the list's length.
  std::vector<unsigned> DataTypesByName;
};

// A device profile; only the first profile of a device is used.
struct TProfile {
  std::string ProfileNo;
  std::string AddInfo;
  TDictionary Dictionary;

  bool Decode_Profile(pugi::xml_node element);
};

}  // namespace quillon
