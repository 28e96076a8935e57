#include "core/esi/EsiPdo.h"

#include "core/esi/EsiRead.h"
#include "core/text/Flags.h"

namespace quillon {

using esi_read::attribute;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

bool TDataType::Decode_DataType(pugi::xml_node element) {
  text(element, DataType);
  attribute(element, "DScale", DScale);
  attribute(element, "SwapData", SwapData);
  return true;
}

bool TEntry::Decode_Entry(pugi::xml_node element) {
  attribute(element, "Fixed", Fixed);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    if (is(n, "Index")) {
      text(c, Index_);
    } else if (is(n, "SubIndex")) {
      text(c, SubIndex);
    } else if (is(n, "BitLen")) {
      text(c, BitLen);
    } else if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "Comment")) {
      text(c, Comment);
    } else if (is(n, "DataType")) {
      DataType = TDataType();
      DataType.Decode_DataType(c);
    }
  }
  return true;
}

bool TEntry::GetFixed() const {
  return isEsiFlag(Fixed);
}

namespace {

// The attributes and children that device and module PDOs share.
template <typename Pdo>
void readPdoAttributes(pugi::xml_node element, Pdo& pdo) {
  attribute(element, "Fixed", pdo.Fixed);
  attribute(element, "Mandatory", pdo.Mandatory);
  attribute(element, "Virtual", pdo.Virtual_);
  attribute(element, "Sm", pdo.Sm);
  attribute(element, "Su", pdo.Su);
  attribute(element, "PdoOrder", pdo.PdoOrder);
  attribute(element, "OSFac", pdo.OSFac);
  attribute(element, "OSMin", pdo.OSMin);
  attribute(element, "OSMax", pdo.OSMax);
  attribute(element, "OSIndexInc", pdo.OSIndexInc);
}

// Index, Name, ExcludedSm and Entry; returns false for any other name.
template <typename Pdo>
bool readPdoChild(pugi::xml_node c, const char* n, Pdo& pdo) {
  if (is(n, "Entry")) {
    pdo.EntryList.emplace_back().Decode_Entry(c);
  } else if (is(n, "Index")) {
    text(c, pdo.Index_);
  } else if (is(n, "Name")) {
    localised(c, pdo.Name);
  } else if (is(n, "ExcludedSm")) {
    pdo.ExcludeSmList.push_back(text(c));
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool TDevicePdo::Decode_Pdo(pugi::xml_node element) {
  readPdoAttributes(element, *this);
  attribute(element, "OverwrittenByModule", OverwrittenByModule);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    if (readPdoChild(c, n, *this)) continue;
    if (is(n, "Exclude")) ExcludeList.push_back(text(c));
  }
  return true;
}

bool TDevicePdo::GetFixed() const {
  return isEsiFlag(Fixed);
}

bool TModuleExclude::DecodeModuleExclude(pugi::xml_node element) {
  text(element, DataType);
  attribute(element, "DependOnSlot", DependOnSlot);
  attribute(element, "DependOnSlotGroup", DependOnSlotGroup);
  return true;
}

bool TModulePdo::Decode_Pdo(pugi::xml_node element) {
  readPdoAttributes(element, *this);
  attribute(element, "SafetyPdoType", SafetyPdoType);
  attribute(element, "SafetyConnNumber", SafetyConnNumber);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const char* n = c.name();
    if (readPdoChild(c, n, *this)) continue;
    if (is(n, "Exclude")) ExcludeList.emplace_back().DecodeModuleExclude(c);
  }
  return true;
}

}  // namespace quillon
