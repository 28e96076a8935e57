/*
 * Fills the PDO classes from their ESI elements and keeps every value as the file's text. Device
 * and module PDOs read their common attributes and children through readPdoAttribute and
 * readPdoChild, and each tests its own names only when no shared name matched. Entry children are
 * only gathered during the walk. They are decoded afterwards, in document order, into EntryList
 * through decodeAll. Flag texts such as Fixed are interpreted only when GetFixed is called.
 */
#include "core/esi/EsiPdo.h"

#include "core/esi/EsiRead.h"
#include "core/text/Flags.h"

namespace quillon {

using esi_read::forEachAttribute;
using esi_read::forEachChild;
using esi_read::is;
using esi_read::localised;
using esi_read::text;

// The text replaces DataType, and an element with no text empties it, so only an entry without any
// DataType element keeps the INT default. Absent attributes leave DScale and SwapData as they
// were, which is why Decode_Entry clears them first.
bool TDataType::Decode_DataType(pugi::xml_node element) {
  text(element, DataType);
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "DScale")) {
      DScale = v;
    } else if (is(n, "SwapData")) {
      SwapData = v;
    }
  });
  return true;
}

// Unknown children are ignored. A repeated child replaces the earlier text, so the last Index,
// SubIndex, BitLen or Comment wins, while Name follows the localised rule.
bool TEntry::Decode_Entry(pugi::xml_node element) {
  if (const pugi::xml_attribute fixed = element.attribute("Fixed")) Fixed = fixed.value();
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    // n is never empty here because forEachChild skips nameless nodes, so its first character is a
    // cheap filter before the exact comparison.
    switch (n[0]) {
      case 'I':
        if (is(n, "Index")) text(c, Index_);
        break;
      case 'S':
        if (is(n, "SubIndex")) text(c, SubIndex);
        break;
      case 'B':
        if (is(n, "BitLen")) text(c, BitLen);
        break;
      case 'N':
        if (is(n, "Name")) localised(c, Name);
        break;
      case 'C':
        if (is(n, "Comment")) text(c, Comment);
        break;
      case 'D':
        if (is(n, "DataType")) {
          // A new data type each time: what an earlier DataType element set does not stay.
          DataType.DScale.clear();
          DataType.SwapData.clear();
          DataType.Decode_DataType(c);
        }
        break;
      default:
        break;
    }
  });
  return true;
}

bool TEntry::GetFixed() const {
  return isEsiFlag(Fixed);
}

namespace {

// An attribute that device and module PDOs share; false for any other name.
template <typename Pdo>
bool readPdoAttribute(const char* n, const char* v, Pdo& pdo) {
  // True tells the caller that the name was taken, so it skips its own names. A name whose first
  // character matches but whose full text does not, such as an S name other than Sm or Su, still
  // returns false.
  switch (n[0]) {
    case 'F':
      if (!is(n, "Fixed")) return false;
      pdo.Fixed = v;
      return true;
    case 'M':
      if (!is(n, "Mandatory")) return false;
      pdo.Mandatory = v;
      return true;
    case 'V':
      if (!is(n, "Virtual")) return false;
      pdo.Virtual_ = v;
      return true;
    case 'S':
      if (is(n, "Sm")) {
        pdo.Sm = v;
      } else if (is(n, "Su")) {
        pdo.Su = v;
      } else {
        return false;
      }
      return true;
    case 'P':
      if (!is(n, "PdoOrder")) return false;
      pdo.PdoOrder = v;
      return true;
    case 'O':
      if (is(n, "OSFac")) {
        pdo.OSFac = v;
      } else if (is(n, "OSMin")) {
        pdo.OSMin = v;
      } else if (is(n, "OSMax")) {
        pdo.OSMax = v;
      } else if (is(n, "OSIndexInc")) {
        pdo.OSIndexInc = v;
      } else {
        return false;
      }
      return true;
    default:
      return false;
  }
}

// Index, Name, ExcludedSm and Entry (gathered in `entries`); false for any other name.
template <typename Pdo>
bool readPdoChild(pugi::xml_node c, const char* n, Pdo& pdo, std::vector<pugi::xml_node>& entries) {
  // Entries are only collected here so that EntryList can be sized once. Each ExcludedSm
  // occurrence is appended, duplicates included.
  if (is(n, "Entry")) {
    entries.push_back(c);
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
  forEachAttribute(element, [this](const char* n, const char* v) {
    // OverwrittenByModule is tested only when no shared attribute took the name; any other
    // attribute is ignored.
    if (!readPdoAttribute(n, v, *this) && is(n, "OverwrittenByModule")) OverwrittenByModule = v;
  });
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> entries;
  // The vector still holds the nodes of the PDO last decoded on this thread, so it is cleared
  // first. Because it is thread_local, the lambda below reaches it without capturing it.
  entries.clear();
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (!readPdoChild(c, n, *this, entries) && is(n, "Exclude")) ExcludeList.push_back(text(c));
  });
  // true keeps every entry; Decode_Entry never reports failure, so no entry would be dropped
  // either way.
  esi_read::decodeAll(entries, EntryList, &TEntry::Decode_Entry, true);
  return true;
}

bool TDevicePdo::GetFixed() const {
  return isEsiFlag(Fixed);
}

bool TModuleExclude::DecodeModuleExclude(pugi::xml_node element) {
  text(element, DataType);
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (is(n, "DependOnSlot")) {
      DependOnSlot = v;
    } else if (is(n, "DependOnSlotGroup")) {
      DependOnSlotGroup = v;
    }
  });
  return true;
}

bool TModulePdo::Decode_Pdo(pugi::xml_node element) {
  forEachAttribute(element, [this](const char* n, const char* v) {
    if (readPdoAttribute(n, v, *this)) return;
    if (is(n, "SafetyPdoType")) {
      SafetyPdoType = v;
    } else if (is(n, "SafetyConnNumber")) {
      SafetyConnNumber = v;
    }
  });
  // Reused: decoding one list never starts another of the same kind.
  thread_local std::vector<pugi::xml_node> entries;
  entries.clear();
  forEachChild(element, [this](pugi::xml_node c, const char* n) {
    if (!readPdoChild(c, n, *this, entries) && is(n, "Exclude")) {
      // A device PDO's Exclude is plain text, but a module Exclude carries DependOnSlot
      // attributes, so each occurrence is decoded in place into its own item.
      ExcludeList.emplace_back().DecodeModuleExclude(c);
    }
  });
  esi_read::decodeAll(entries, EntryList, &TEntry::Decode_Entry, true);
  return true;
}

}  // namespace quillon
