/*
 * Flattens the object dictionary of the chosen device's first profile into the slave's CoE object
 * list. Each dictionary object's data type is expanded recursively: a record into its members, an
 * array into one item per element, and an enum or plain type into one item. With treeTexts, items
 * reference the ESI tree's texts (AppendRef, AppendArrayRef), and the list must keep that tree
 * alive; otherwise each item gets copies. Prepare_COE_Objects builds the reference form once per
 * ESI tree and device through EtherCATInfo->Memo and shares it with later slave models.
 * kMaxDerivedItems caps the list.
 */
#include <algorithm>
#include <cstdint>

#include "core/esi/EsiFile.h"
#include "core/text/IntegerText.h"

namespace quillon {

namespace {

// A namespace-scope string lives as long as the program, so reference items pointing at it stay
// valid; it serves as the sub-index and bit offset of top-level objects.
const std::string kZero = "0";

}  // namespace

void TESI_File::Prepare_COE_Objects() {
  const TDevice* device = Device();
  // Without a device or a profile the list is left as it is.
  if (!device || device->Profile_List.empty()) return;
  // Only the first profile's dictionary is read.
  const TProfile& profile = device->Profile_List.front();
  // With `treeTexts` the list refers to the tree's texts instead of copying them.
  const auto build = [&](bool treeTexts) {
    // One Expansion serves the whole build and is handed down through every object's expansion.
    Expansion expansion;
    for (const TDicObject& object : profile.Dictionary.Objects_List) {
      const TDicDataType* type = profile.Dictionary.GetDataType(object.Type_);
      // An object whose type is not in the dictionary yields no items.
      if (!type) continue;
      Prepare_COE_Objects_DataType(profile, *type, object.Index_, kZero, object.Name,
                                   object.BitSize, kZero, object.Flags.Access, expansion,
                                   treeTexts);
    }
  };
  if (!COE_Objects_List.empty()) {
    build(false);  // the list already holds objects: append copies to them
    return;
  }
  // The ESI side depends on the device's dictionary only: built once per tree and device and
  // shared by every slave model of them.
  const auto shared = std::static_pointer_cast<const TCOE_ObjectList::Shared>(EtherCATInfo->Memo(
      "coe:" + std::to_string(DeviceIndex), [&]() -> std::shared_ptr<const void> {
        // Runs only when the memo has nothing under the key, for example "coe:2" for DeviceIndex
        // 2; build fills this list with references, and its Shared becomes the stored value.
        build(true);
        return COE_Objects_List.shared();
      }));
  // Takes the shared ESI side and empties the user fields; EtherCATInfo, passed as owner, keeps
  // alive the texts the runs point at.
  COE_Objects_List.share(shared, EtherCATInfo);
}

// Starts a fresh Expansion and always copies texts.
void TESI_File::Prepare_COE_Objects_DataType(const TProfile& app_Profile,
                                             const TDicDataType& app_DataType,
                                             const std::string& Index_, const std::string& SubIndex,
                                             const std::string& Name, const std::string& BitSize,
                                             const std::string& BitOffset,
                                             const std::string& Access) {
  Expansion expansion;
  Prepare_COE_Objects_DataType(app_Profile, app_DataType, Index_, SubIndex, Name, BitSize,
                               BitOffset, Access, expansion, false);
}

void TESI_File::Prepare_COE_Objects_DataType(
    const TProfile& app_Profile, const TDicDataType& app_DataType, const std::string& Index_,
    const std::string& SubIndex, const std::string& Name, const std::string& BitSize,
    const std::string& BitOffset, const std::string& Access, Expansion& expansion, bool treeTexts) {
  const TDictionary& dictionary = app_Profile.Dictionary;
  const auto add = [&](const std::string& subIndex, const std::string& type,
                       const std::string& bitLength, const std::string& bitOffset) {
    // Once the list holds kMaxDerivedItems items, further ones are dropped without notice.
    if (COE_Objects_List.size() >= kMaxDerivedItems) return;
    if (treeTexts) {
      // Nothing is copied, so Index_, Name, Access and the other texts must be tree texts or
      // kZero.
      COE_Objects_List.AppendRef(Index_, subIndex, Name, type, bitLength, bitOffset, Access);
    } else {
      TCOE_Object item;
      item.Index_ = Index_;
      item.SubIndex = subIndex;
      item.Name = Name;
      item.Type_ = type;
      item.BitLength = bitLength;
      item.BitOffset = bitOffset;
      item.Access = Access;
      COE_Objects_List.push_back(item);
    }
  };

  if (!app_DataType.ArrayInfoList.empty()) {
    // An array: one item per element, the sub-index counting up from the lower bound and the
    // bit offset stepping by the base type's size.
    const TDicDataType* base = dictionary.GetDataType(app_DataType.BaseType);
    if (!base) return;
    // Unreadable texts fall back to offset 0, a step of 8 bits, lower bound 0 and count 0.
    // Example: lower bound 1, 3 elements, 16-bit base, offset 0 give sub-indices 1, 2, 3 at
    // offsets 0, 16, 32.
    const std::int64_t offset = integerTextOr(BitOffset, 0);
    const std::int64_t step = integerTextOr(base->BitSize, 8);
    const std::int64_t first = integerTextOr(app_DataType.ArrayInfoList.front().LBound, 0);
    std::int64_t count = integerTextOr(app_DataType.ArrayInfoList.front().Elements, 0);
    if (count < 0 || count > kMaxEsiCount) count = 0;  // no device has such an array
    // The space left under the cap; the min keeps the subtraction from wrapping when the list is
    // already at or over it.
    const std::size_t room = kMaxDerivedItems - std::min(kMaxDerivedItems, COE_Objects_List.size());
    const std::size_t elements = std::min(static_cast<std::size_t>(count), room);
    if (treeTexts) {
      // One run for the whole array. Elements take the base type's name and bit size, and the
      // SubIndex passed in is not used.
      COE_Objects_List.AppendArrayRef(Index_, Name, app_DataType.BaseType, base->BitSize, Access,
                                      first, offset, step, elements);
    } else {
      for (std::size_t k = 0; k < elements; ++k) {
        const auto i = static_cast<std::int64_t>(k);
        add(std::to_string(first + i), app_DataType.BaseType, base->BitSize,
            std::to_string(offset + i * step));
      }
    }
    return;
  }
  if (!app_DataType.SubItemList.empty()) {
    // A record: each member in turn.
    if (!expansion.enter(&app_DataType)) return;
    for (const TSubItem& sub : app_DataType.SubItemList) {
      const TDicDataType* type = dictionary.GetDataType(sub.SIType);
      if (!type) continue;
      // Each member brings its own sub-index, name, size, offset and access; the object's index is
      // kept.
      Prepare_COE_Objects_DataType(app_Profile, *type, Index_, sub.SubIdx, sub.Name, sub.BitSize,
                                   sub.BitOffs, sub.Flags.Access, expansion, treeTexts);
    }
    // Must follow every successful enter before returning.
    expansion.leave();
    return;
  }
  if (!app_DataType.EnumInfoList.empty()) {
    // An enum gives one item typed by its base type, with the enum's own bit size.
    add(SubIndex, app_DataType.BaseType, app_DataType.BitSize, BitOffset);
    return;
  }
  // A plain type gets sub-index 0 when none is given, and the bit size passed in when the type has
  // none.
  add(SubIndex.empty() ? kZero : SubIndex, app_DataType.Name,
      app_DataType.BitSize.empty() ? BitSize : app_DataType.BitSize, BitOffset);
}

}  // namespace quillon
