/*
 * Stores CoE object rows compactly. Description texts sit in runs inside a Shared block: a plain
 * run points at one set of texts, while an array run generates SubIndex and BitOffset from a first
 * value and a step. `starts` holds each run's first row index. User settings live in a map keyed
 * by row that holds only non-default entries. operator[] assembles a full row by value from both
 * parts. Shared is copy-on-write through own(), and share() adopts a built block together with an
 * owner that keeps referenced texts alive.
 */
#include <algorithm>

#include "core/esi/CoeObjects.h"

namespace quillon {

std::size_t TCOE_ObjectList::size() const {
  // A list with no Shared block is empty.
  return shared_ ? shared_->size : 0;
}

const TCOE_Object TCOE_ObjectList::operator[](std::size_t i) const {
  TCOE_Object object;
  const std::vector<std::size_t>& starts = shared_->starts;
  // Finds the last run starting at or before i. With starts {0,1,5} and i=3, upper_bound points at
  // 5, so r=1. No range check is made, so i must be below size().
  const std::size_t r =
      static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), i) - starts.begin()) -
      1;
  const Run& run = shared_->runs[r];
  object.Index_ = *run.Index_;
  object.Name = *run.Name;
  object.Type_ = *run.Type_;
  object.BitLength = *run.BitLength;
  object.Access = *run.Access;
  if (run.array) {
    // Example: an array run with firstSubIndex 1, firstOffset 16 and step 8, at k=2, gives
    // SubIndex "3" and BitOffset "32".
    const auto k = static_cast<std::int64_t>(i - starts[r]);
    object.SubIndex = std::to_string(run.firstSubIndex + k);
    object.BitOffset = std::to_string(run.firstOffset + k * run.step);
  } else {
    object.SubIndex = *run.SubIndex;
    object.BitOffset = *run.BitOffset;
  }
  // Rows with no stored entry keep TCOE_Object's default user fields.
  const auto it = user_.find(i);
  if (it != user_.end()) {
    const UserFields& user = it->second;
    object.Enable = user.Enable;
    object.PositionRead = user.PositionRead;
    object.BitAddressRead = user.BitAddressRead;
    object.TimeRead = user.TimeRead;
    object.PositionWrite = user.PositionWrite;
    object.BitAddressWrite = user.BitAddressWrite;
    object.OnChangeWrite = user.OnChangeWrite;
    object.OnCMDWrite = user.OnCMDWrite;
    object.OnTimerWrite = user.OnTimerWrite;
    object.TimeWrite = user.TimeWrite;
    object.Mnemonic = user.Mnemonic;
  }
  return object;
}

bool TCOE_ObjectList::isDefault(const UserFields& user) {
  // Settings that are all default are never stored, which keeps the map sparse.
  return !user.Enable && !user.OnChangeWrite && !user.OnCMDWrite && !user.OnTimerWrite &&
         user.PositionRead.empty() && user.BitAddressRead.empty() && user.TimeRead.empty() &&
         user.PositionWrite.empty() && user.BitAddressWrite.empty() && user.TimeWrite.empty() &&
         user.Mnemonic.empty();
}

void TCOE_ObjectList::Set(std::size_t i, const TCOE_Object& object) {
  // An index past the end is ignored without error.
  if (i >= size()) return;
  UserFields user;
  user.Enable = object.Enable;
  user.PositionRead = object.PositionRead;
  user.BitAddressRead = object.BitAddressRead;
  user.TimeRead = object.TimeRead;
  user.PositionWrite = object.PositionWrite;
  user.BitAddressWrite = object.BitAddressWrite;
  user.OnChangeWrite = object.OnChangeWrite;
  user.OnCMDWrite = object.OnCMDWrite;
  user.OnTimerWrite = object.OnTimerWrite;
  user.TimeWrite = object.TimeWrite;
  user.Mnemonic = object.Mnemonic;
  if (isDefault(user)) {
    user_.erase(i);
  } else {
    user_[i] = std::move(user);
  }
}

void TCOE_ObjectList::Set(std::size_t i, TCOE_Object&& object) {
  if (i >= size()) return;
  UserFields user;
  user.Enable = object.Enable;
  user.PositionRead = std::move(object.PositionRead);
  user.BitAddressRead = std::move(object.BitAddressRead);
  user.TimeRead = std::move(object.TimeRead);
  user.PositionWrite = std::move(object.PositionWrite);
  user.BitAddressWrite = std::move(object.BitAddressWrite);
  user.OnChangeWrite = object.OnChangeWrite;
  user.OnCMDWrite = object.OnCMDWrite;
  user.OnTimerWrite = object.OnTimerWrite;
  user.TimeWrite = std::move(object.TimeWrite);
  user.Mnemonic = std::move(object.Mnemonic);
  if (isDefault(user)) {
    user_.erase(i);
  } else {
    // lower_bound(i) serves as the insertion hint for the ordered map.
    user_.insert_or_assign(user_.lower_bound(i), i, std::move(user));
  }
}

// Returns only the user fields; the description fields stay default.
TCOE_Object TCOE_ObjectList::UserPart(std::size_t i) const {
  TCOE_Object object;
  const auto it = user_.find(i);
  if (it == user_.end()) return object;
  const UserFields& user = it->second;
  object.Enable = user.Enable;
  object.PositionRead = user.PositionRead;
  object.BitAddressRead = user.BitAddressRead;
  object.TimeRead = user.TimeRead;
  object.PositionWrite = user.PositionWrite;
  object.BitAddressWrite = user.BitAddressWrite;
  object.OnChangeWrite = user.OnChangeWrite;
  object.OnCMDWrite = user.OnCMDWrite;
  object.OnTimerWrite = user.OnTimerWrite;
  object.TimeWrite = user.TimeWrite;
  object.Mnemonic = user.Mnemonic;
  return object;
}

bool TCOE_ObjectList::Enabled(std::size_t i) const {
  const auto it = user_.find(i);
  return it != user_.end() && it->second.Enable;
}

std::vector<std::size_t> TCOE_ObjectList::EnabledItems() const {
  std::vector<std::size_t> items;
  for (const auto& [i, user] : user_) {
    // The map is ordered, so items come in ascending row order. Rows at or past size() are
    // skipped.
    if (user.Enable && i < size()) items.push_back(i);
  }
  return items;
}

TCOE_ObjectList::Shared& TCOE_ObjectList::own() {
  // A block that other lists still share is cloned before writing, so their rows never change. The
  // clone copies the `copies` pointers, which keeps the texts alive.
  if (!shared_) {
    shared_ = std::make_shared<Shared>();
  } else if (shared_.use_count() > 1) {
    shared_ = std::make_shared<Shared>(*shared_);
  }
  // shared_ points to const, and own() is the one place that writes through it.
  return const_cast<Shared&>(*shared_);
}

void TCOE_ObjectList::appendRun(const Run& run) {
  Shared& shared = own();
  // Records the run's first row before the size grows, keeping `starts` ascending for upper_bound.
  shared.starts.push_back(shared.size);
  shared.size += run.count;
  shared.runs.push_back(run);
}

const std::string* TCOE_ObjectList::copy(const std::string& text) {
  Shared& shared = own();
  // The text is held by the block, so run pointers stay valid as long as any Shared holding it
  // exists.
  shared.copies.push_back(std::make_shared<const std::string>(text));
  return shared.copies.back().get();
}

void TCOE_ObjectList::push_back(const TCOE_Object& object) {
  Run run;
  // Unlike AppendRef, push_back copies every text into the list.
  run.Index_ = copy(object.Index_);
  run.Name = copy(object.Name);
  run.Type_ = copy(object.Type_);
  run.BitLength = copy(object.BitLength);
  run.Access = copy(object.Access);
  run.SubIndex = copy(object.SubIndex);
  run.BitOffset = copy(object.BitOffset);
  appendRun(run);
  // Set comes after appendRun so the new row passes Set's range check.
  Set(size() - 1, object);
}

void TCOE_ObjectList::AppendRef(const std::string& Index_, const std::string& SubIndex,
                                const std::string& Name, const std::string& Type_,
                                const std::string& BitLength, const std::string& BitOffset,
                                const std::string& Access) {
  Run run;
  // Only addresses are stored. The caller's strings must outlive this list and any copy that reads
  // them, for example through the owner given to share().
  run.Index_ = &Index_;
  run.Name = &Name;
  run.Type_ = &Type_;
  run.BitLength = &BitLength;
  run.Access = &Access;
  run.SubIndex = &SubIndex;
  run.BitOffset = &BitOffset;
  appendRun(run);
}

void TCOE_ObjectList::AppendArrayRef(const std::string& Index_, const std::string& Name,
                                     const std::string& Type_, const std::string& BitLength,
                                     const std::string& Access, std::int64_t firstSubIndex,
                                     std::int64_t firstOffset, std::int64_t step,
                                     std::size_t count) {
  if (count == 0) return;
  Run run;
  run.Index_ = &Index_;
  run.Name = &Name;
  run.Type_ = &Type_;
  run.BitLength = &BitLength;
  run.Access = &Access;
  run.array = true;
  run.firstSubIndex = firstSubIndex;
  run.firstOffset = firstOffset;
  run.step = step;
  run.count = count;
  appendRun(run);
}

void TCOE_ObjectList::clear() {
  // Runs are released before the owner that may hold their texts.
  shared_.reset();
  owner_.reset();
  user_.clear();
}

void TCOE_ObjectList::share(std::shared_ptr<const Shared> shared,
                            std::shared_ptr<const void> owner) {
  // The new owner first, so the old texts stay alive until the old runs are gone.
  std::shared_ptr<const void> previous = std::move(owner_);
  owner_ = std::move(owner);
  shared_ = std::move(shared);
  // Stored settings are cleared because their indices referred to the old runs.
  user_.clear();
}

}  // namespace quillon
