/*
 * Fills the slot classes of a modular device from their ESI elements and keeps every value as the
 * file's text. Decode_Slots reads the attributes of Slots in one pass. It then hands each Slot,
 * SlotGroupData, ModulePdoGroup and SlotSelections child to its class, appending one item per
 * element in document order. Decode_Slot does the same for the module idents and module classes a
 * slot accepts. Unknown attributes and children are ignored, and every decode in this file reports
 * success.
 */
#include "core/esi/EsiSlots.h"

#include "core/esi/EsiRead.h"

namespace quillon {

using esi_read::attribute;
using esi_read::forEachAttribute;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

bool TModuleIdent::Decode_ModuleIdent(pugi::xml_node element) {
  text(element, DataType);
  // attribute leaves the field unchanged when it is absent, so Default_ stays empty for a freshly
  // made item.
  attribute(element, "Default", Default_);
  return true;
}

bool TModuleClass::Decode_ModuleClass(pugi::xml_node element) {
  // Nameless nodes, that is text and comments, are skipped. A repeated Class or VendorId replaces
  // the earlier text.
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    if (n[0] == '\0') continue;
    if (is(n, "Class")) {
      text(c, Class_);
    } else if (is(n, "VendorId")) {
      text(c, VendorId);
    } else if (is(n, "Name")) {
      localised(c, Name);
    }
  }
  return true;
}

bool TSlot::Decode_Slot(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "SlotGroup")) {
      SlotGroup = v;
    } else if (is(n, "MinInstances")) {
      MinInstances = v;
    } else if (is(n, "MaxInstances")) {
      MaxInstances = v;
    } else if (is(n, "SlotPdoIncrement")) {
      SlotPdoIncrement = v;
    } else if (is(n, "SlotGroupPdoIncrement")) {
      SlotGroupPdoIncrement = v;
    } else if (is(n, "SlotIndexIncrement")) {
      SlotIndexIncrement = v;
    } else if (is(n, "SlotGroupIndexIncrement")) {
      SlotGroupIndexIncrement = v;
    } else if (is(n, "TreeView")) {
      TreeView = v;
    }
  });
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    if (n[0] == '\0') continue;
    if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "ModuleIdent")) {
      TModuleIdent ident;
      // Each ident is decoded into a local item and moved in. Decode_ModuleIdent always succeeds,
      // so every ModuleIdent element gives one item.
      if (ident.Decode_ModuleIdent(c)) ModuleIdent_List.push_back(std::move(ident));
    } else if (is(n, "ModuleClass")) {
      TModuleClass moduleClass;
      if (moduleClass.Decode_ModuleClass(c)) ModuleClass_List.push_back(std::move(moduleClass));
    }
  }
  return true;
}

bool TSlotGroupData::Decode_SlotGroupData(pugi::xml_node element) {
  attribute(element, "SlotGroup", SlotGroup);
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    // No nameless-node check is needed: an empty name differs from "Name" at its first character,
    // and is compares the terminator too, so a longer name never matches either.
    if (is(c.name(), "Name")) localised(c, Name);
  }
  return true;
}

bool TModulePdoGroup::Decode_ModulePdoGroup(pugi::xml_node element) {
  // The element's text is the group's value, and each of the three attributes is kept only when
  // present.
  text(element, DataType);
  attribute(element, "Alignment", Alignment);
  attribute(element, "RxPdo", RxPdo);
  attribute(element, "TxPdo", TxPdo);
  return true;
}

bool TSlotSelections::Decode_SlotSelections(pugi::xml_node element) {
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    if (n[0] == '\0') continue;
    if (is(n, "Name")) {
      localised(c, Name);
    } else if (is(n, "ModuleIdent")) {
      // text replaces the field, so with several ModuleIdent children the last one wins.
      text(c, ModuleIdent);
    }
  }
  return true;
}

bool TSlots::Decode_Slots(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "DownloadModuleIdentList")) {
      DownloadModuleIdentList = v;
    } else if (is(n, "DownloadModuleAddressList")) {
      DownloadModuleAddressList = v;
    } else if (is(n, "DownloadModuleListTransition")) {
      DownloadModuleListTransition = v;
    } else if (is(n, "MaxSlotCount")) {
      MaxSlotCount = v;
    } else if (is(n, "MaxSlotGroupCount")) {
      MaxSlotGroupCount = v;
    } else if (is(n, "SlotPdoIncrement")) {
      SlotPdoIncrement = v;
    } else if (is(n, "SlotGroupPdoIncrement")) {
      SlotGroupPdoIncrement = v;
    } else if (is(n, "SlotIndexIncrement")) {
      SlotIndexIncrement = v;
    } else if (is(n, "SlotGroupIndexIncrement")) {
      SlotGroupIndexIncrement = v;
    } else if (is(n, "IdentifyModuleBy")) {
      IdentifyModuleBy = v;
    }
  });
  for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
    const char* n = c.name();
    if (n[0] == '\0') continue;
    if (is(n, "Slot")) {
      // Items are made in place and decoded there. Their result is not checked because each of
      // these decodes returns true.
      Slot_List.emplace_back().Decode_Slot(c);
    } else if (is(n, "SlotGroupData")) {
      SlotGroupData_List.emplace_back().Decode_SlotGroupData(c);
    } else if (is(n, "ModulePdoGroup")) {
      ModulePdoGroup_List.emplace_back().Decode_ModulePdoGroup(c);
    } else if (is(n, "SlotSelections")) {
      SlotSelections_List.emplace_back().Decode_SlotSelections(c);
    }
  }
  return true;
}

}  // namespace quillon
