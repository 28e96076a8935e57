/*
 * Implements read access, pointer lookup and copy-on-write appends for the shared catalogue of
 * insertable objects, and counts a PDO's entries in the editor's working state.
 */
#include "core/esi/ProcessData.h"

#include <functional>

namespace quillon {

const std::vector<TPDOMapVar>& TPDOMapVarList::items() const {
  // One static empty vector serves every list without a catalogue, so begin() and end() of an
  // empty list come from the same object.
  static const std::vector<TPDOMapVar> kNone;
  return items_ ? *items_ : kNone;
}

int TPDOMapVarList::indexOf(const TPDOMapVar* item) const {
  if (!items_ || items_->empty() || item == nullptr) return -1;
  const TPDOMapVar* first = items_->data();
  const TPDOMapVar* last = first + items_->size();
  const std::less<const TPDOMapVar*> before;
  // std::less gives a total order on pointers, so testing a pointer from outside this array is
  // defined; only addresses in [first, last) count.
  if (before(item, first) || !before(item, last)) return -1;
  return static_cast<int>(item - first);
}

void TPDOMapVarList::push_back(TPDOMapVar item) {
  std::shared_ptr<std::vector<TPDOMapVar>> own;
  // Sole owner: append in place. Otherwise append to a copy, so other holders and their pointers
  // into the old vector stay as they were.
  if (items_ && items_.use_count() == 1) {
    own = std::const_pointer_cast<std::vector<TPDOMapVar>>(items_);
  } else {
    own = items_ ? std::make_shared<std::vector<TPDOMapVar>>(*items_)
                 : std::make_shared<std::vector<TPDOMapVar>>();
  }
  own->push_back(std::move(item));
  items_ = std::move(own);
}

int TPdoMapState::GetPDOCount() const {
  int count = 0;
  for (const TEntryMapState& entry : EntryList) {
    if (!entry.App_Rem) ++count;
  }
  return count + static_cast<int>(List_AppAddPDO.size());
}

}  // namespace quillon
