#include "core/ethercat/ProcessDataPlacements.h"

#include <map>
#include <string>
#include <tuple>

namespace quillon {
namespace {

// What makes an entry the same entry across a rebuild, except its position among equals.
using EntryKey = std::tuple<bool, int, int, std::string, std::string, std::string>;

EntryKey keyOf(const TPD_Def& object, const TPD_Entry_Def& entry) {
  return {object.Is_Slot,   object.Slot_No,  object.Slot_InstanceNo,
          object.OrigIndex, entry.OrigIndex, entry.SubIndex};
}

}  // namespace

void keepPlacements(const std::vector<TPD_Def>& before, std::vector<TPD_Def>& after) {
  // The entries of `before`, in order, under their key.
  std::map<EntryKey, std::vector<const TPD_Entry_Def*>> saved;
  for (const TPD_Def& object : before) {
    for (const TPD_Entry_Def& entry : object.Entry_List)
      saved[keyOf(object, entry)].push_back(&entry);
  }
  std::map<EntryKey, std::size_t> met;  // how many entries of each key `after` has had
  for (TPD_Def& object : after) {
    for (TPD_Entry_Def& entry : object.Entry_List) {
      const EntryKey key = keyOf(object, entry);
      const std::size_t n = met[key]++;
      const auto found = saved.find(key);
      if (found == saved.end() || n >= found->second.size()) continue;
      const TPD_Entry_Def& old = *found->second[n];
      entry.Position = old.Position;
      entry.StartBit = old.StartBit;
      entry.Mnemonic = old.Mnemonic;
    }
  }
}

}  // namespace quillon
