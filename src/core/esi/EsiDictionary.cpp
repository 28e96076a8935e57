/*
 * Decodes the object dictionary of a device profile from XML into the plain-text structs declared
 * with it. Each Decode_ method walks the children of its element, reads those it knows by name and
 * ignores the rest, handing nested elements to the decoder of the matching struct: profile to
 * dictionary, dictionary to unit types, data types and objects, data type to its array, enum and
 * sub-item entries. Once a dictionary is decoded it builds a name index over its data types, which
 * GetDataType searches instead of scanning.
 */
#include "core/esi/EsiDictionary.h"

#include <algorithm>

#include "core/esi/EsiRead.h"

namespace quillon {

using esi_read::attribute;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

using esi_read::forEachChild;

// The two restriction attributes are read from the Access element itself, while every other flag
// is the text of its own child. Returns true even for an element with no known children.
bool TFlags::Decode_Flags(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "Access")) {
      text(c, Access);
      attribute(c, "ReadRestrictions", AccReadRest);
      attribute(c, "WriteRestrictions", AccWriteRest);
    } else if (is(n, "Category")) {
      text(c, Category);
    } else if (is(n, "PdoMapping")) {
      text(c, PdoMapping);
    } else if (is(n, "Attribute")) {
      text(c, Attribute);
    } else if (is(n, "SdoAccess")) {
      text(c, SdoAccess);
    } else if (is(n, "Backup")) {
      text(c, Backup);
    } else if (is(n, "Setting")) {
      text(c, Setting);
    }
  });
  return true;
}

bool TUnitType::Decode_UnitType(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "NotationIndex")) {
      text(c, NotationIndex);
    } else if (is(n, "Index")) {
      text(c, Index);
    } else if (is(n, "Name")) {
      text(c, Name);
    } else if (is(n, "Symbol")) {
      text(c, Symbol);
    }
  });
  return true;
}

bool TArrayInfo::Decode_ArrayInfo(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "LBound")) {
      text(c, LBound);
    } else if (is(n, "Elements")) {
      text(c, Elements);
    }
  });
  return true;
}

// Name is read as plain text, while DisplayName and Comment go through localised. The child Type
// lands in SIType, and a sub-item without a Flags child leaves Flags untouched.
bool TSubItem::Decode_SubItem(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "SubIdx")) {
      text(c, SubIdx);
    } else if (is(n, "Name")) {
      text(c, Name);
    } else if (is(n, "DisplayName")) {
      localised(c, DisplayName);
    } else if (is(n, "Type")) {
      text(c, SIType);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    } else if (is(n, "BitSize")) {
      text(c, BitSize);
    } else if (is(n, "BitOffs")) {
      text(c, BitOffs);
    } else if (is(n, "Flags")) {
      Flags.Decode_Flags(c);
    }
  });
  return true;
}

bool TEnumInfo::Decode_EnumInfo(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "Text")) {
      localised(c, Text);
    } else if (is(n, "Enum")) {
      text(c, Enum);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    }
  });
  return true;
}

// ArrayInfo and EnumInfo entries are appended as they are met. SubItem elements are only collected
// here and are decoded in one batch by decodeAll after all children have been walked.
bool TDicDataType::Decode_DataType(pugi::xml_node element) {
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> subItems;
  // Cleared first because the vector still holds the sub-item nodes of the previous data type
  // decoded on this thread.
  subItems.clear();
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "Index")) {
      text(c, Index_);
    } else if (is(n, "Name")) {
      text(c, Name);
    } else if (is(n, "BaseType")) {
      text(c, BaseType);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    } else if (is(n, "BitSize")) {
      text(c, BitSize);
    } else if (is(n, "ArrayInfo")) {
      ArrayInfoList.emplace_back().Decode_ArrayInfo(c);
    } else if (is(n, "SubItem")) {
      subItems.push_back(c);
    } else if (is(n, "EnumInfo")) {
      EnumInfoList.emplace_back().Decode_EnumInfo(c);
    }
  });
  esi_read::decodeAll(subItems, SubItemList, &TSubItem::Decode_SubItem, true);
  return true;
}

bool TDicObject::Decode_Object(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "Index")) {
      text(c, Index_);
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Comment")) {
      localised(c, Comment);
    } else if (is(n, "Type")) {
      text(c, Type_);
    } else if (is(n, "BitSize")) {
      text(c, BitSize);
    } else if (is(n, "Flags")) {
      Flags.Decode_Flags(c);
    }
  });
  return true;
}

bool TDictionary::Decode_Dictionary(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "UnitTypes")) {
      Decode_UnitTypes(c);
    } else if (is(n, "DataTypes")) {
      Decode_DataTypes(c);
    } else if (is(n, "Objects")) {
      Decode_Objects(c);
    }
  });
  // Runs after all lists are decoded, so the index covers every data type. For example, names B,
  // A, B at positions 0, 1, 2 give the index 1, 0, 2. stable_sort keeps the two Bs in list order,
  // so a lookup of B finds position 0, the same type the linear scan in GetDataType returns.
  DataTypesByName.resize(DataTypes_List.size());
  for (std::size_t i = 0; i < DataTypes_List.size(); ++i)
    DataTypesByName[i] = static_cast<unsigned>(i);
  std::stable_sort(DataTypesByName.begin(), DataTypesByName.end(), [this](unsigned a, unsigned b) {
    return DataTypes_List[a].Name < DataTypes_List[b].Name;
  });
  return true;
}

bool TDictionary::Decode_UnitTypes(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "UnitType")) UnitTypes_List.emplace_back().Decode_UnitType(c);
  });
  return true;
}

bool TDictionary::Decode_DataTypes(pugi::xml_node element) {
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> types;
  types.clear();
  forEachChild(element, [](pugi::xml_node c, const char* n) {
    if (is(n, "DataType")) types.push_back(c);
  });
  // Decode_DataType, run through decodeAll here, fills its own separate thread_local list for
  // sub-items, so it never refills this one.
  esi_read::decodeAll(types, DataTypes_List, &TDicDataType::Decode_DataType, true);
  return true;
}

bool TDictionary::Decode_Objects(pugi::xml_node element) {
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> objects;
  objects.clear();
  forEachChild(element, [](pugi::xml_node c, const char* n) {
    if (is(n, "Object")) objects.push_back(c);
  });
  esi_read::decodeAll(objects, Objects_List, &TDicObject::Decode_Object, true);
  return true;
}

const TDicDataType* TDictionary::GetDataType(const std::string& NameDataType) const {
  // A list grown or shrunk after decoding makes the lengths differ and sends the lookup to the
  // linear scan below, which gives the same first exact match.
  if (DataTypesByName.size() == DataTypes_List.size()) {
    // lower_bound finds the first position whose name is not less than the wanted one. It counts
    // as a hit only when that name is equal, so an empty list, or a name past the last one, ends
    // at end() and yields null.
    const auto it = std::lower_bound(
        DataTypesByName.begin(), DataTypesByName.end(), NameDataType,
        [this](unsigned i, const std::string& name) { return DataTypes_List[i].Name < name; });
    if (it != DataTypesByName.end() && DataTypes_List[*it].Name == NameDataType) {
      return &DataTypes_List[*it];
    }
    return nullptr;
  }
  for (const TDicDataType& type : DataTypes_List) {
    if (type.Name == NameDataType) return &type;
  }
  return nullptr;
}

bool TProfile::Decode_Profile(pugi::xml_node element) {
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (is(n, "ProfileNo")) {
      text(c, ProfileNo);
    } else if (is(n, "AddInfo")) {
      text(c, AddInfo);
    } else if (is(n, "Dictionary")) {
      Dictionary.Decode_Dictionary(c);
    }
  });
  return true;
}

}  // namespace quillon
