#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The CoE objects of a slave: every readable or writable value of its object dictionary,
// flattened from records and arrays, which the gateway can exchange by mailbox (SDO) access.
namespace quillon {

struct TCOE_Object {
  bool Enable = false;  // user: the gateway exchanges this object
  std::string Index_;   // object index, as the ESI writes it (#x8000)
  std::string SubIndex;
  std::string Name;
  std::string Type_;  // data type name
  std::string BitLength;
  std::string BitOffset;  // bit offset of the value within the object
  std::string Access;     // ro, rw, wo, ...
  // User choices for reading and writing.
  std::string PositionRead;
  std::string BitAddressRead;
  std::string TimeRead;
  std::string PositionWrite;
  std::string BitAddressWrite;
  bool OnChangeWrite = false;
  bool OnCMDWrite = false;
  bool OnTimerWrite = false;
  std::string TimeWrite;
  std::string Mnemonic;
};

// The CoE object list of a slave model. A dictionary can flatten to tens of thousands of
// values (arrays of hundreds of elements), and a line of slaves often repeats one device, so
// the list keeps the ESI side once, shared and read-only (an array as one run of elements),
// and per slave only the user fields that differ from their defaults. Items are handed out by
// value; change a user field with Set.
//
//   for (std::size_t i = 0; i < list.size(); ++i) {
//     TCOE_Object object = list[i];
//     object.Enable = true;
//     list.Set(i, object);
//   }
class TCOE_ObjectList {
 public:
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The item at `i` (< size()): its ESI texts and this slave's user fields. Returned const, so
  // that assigning to a field of it (which would change nothing) does not compile.
  const TCOE_Object operator[](std::size_t i) const;
  // The user fields of `object` become those of item `i`; its ESI texts are not changed.
  void Set(std::size_t i, const TCOE_Object& object);
  // The same, moving the user fields' texts out of `object`.
  void Set(std::size_t i, TCOE_Object&& object);
  // Item `i` (< size()) with only its user fields filled, its ESI texts left empty: for
  // changing a few user fields with Set without copying the ESI side.
  TCOE_Object UserPart(std::size_t i) const;
  // True when item `i` is exchanged (its Enable), without building the whole item.
  bool Enabled(std::size_t i) const;
  // The positions of the items that are exchanged, in order: as cheap as the number of items
  // whose user fields were changed, whatever the size of the list.
  std::vector<std::size_t> EnabledItems() const;

  // Appends one item (ESI texts and user fields); the texts are copied.
  void push_back(const TCOE_Object& object);
  // Appends one item whose ESI texts are not copied: they must live as long as the list, as
  // the texts of the ESI tree do once the list keeps the tree (KeepAlive).
  void AppendRef(const std::string& Index_, const std::string& SubIndex, const std::string& Name,
                 const std::string& Type_, const std::string& BitLength,
                 const std::string& BitOffset, const std::string& Access);
  // Appends `count` array elements with the same index, name, type, length and access (texts
  // not copied, as for AppendRef); the sub-index counts up from `firstSubIndex` and the bit
  // offset steps by `step` from `firstOffset`, both written in decimal.
  void AppendArrayRef(const std::string& Index_, const std::string& Name, const std::string& Type_,
                      const std::string& BitLength, const std::string& Access,
                      std::int64_t firstSubIndex, std::int64_t firstOffset, std::int64_t step,
                      std::size_t count);
  // Keeps `owner` (the ESI tree the texts of AppendRef belong to) alive with the list.
  void KeepAlive(std::shared_ptr<const void> owner) { owner_ = std::move(owner); }
  void clear();

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = TCOE_Object;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = const TCOE_Object;
    const_iterator(const TCOE_ObjectList* list, std::size_t i) : list_(list), i_(i) {}
    const TCOE_Object operator*() const { return (*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return i_ == other.i_; }

   private:
    const TCOE_ObjectList* list_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }

  // One item seen in place, for writing the list out: the texts are views into the list (and
  // into a buffer of the walk for an array element's sub-index and offset), valid during the
  // call only.
  struct ItemView {
    bool Enable = false;
    std::string_view Index_, SubIndex, Name, Type_, BitLength, BitOffset, Access;
    std::string_view PositionRead, BitAddressRead, TimeRead, PositionWrite, BitAddressWrite;
    bool OnChangeWrite = false, OnCMDWrite = false, OnTimerWrite = false;
    std::string_view TimeWrite, Mnemonic;
  };
  // Calls `visit(const ItemView&)` for every item in order, without building an item.
  template <typename Visit>
  void forEachItem(Visit visit) const;

  const_iterator end() const { return {this, size()}; }

  // The ESI side, for sharing between slave models of the same file and device. An array is
  // one run of elements; every other item is a run of one.
  struct Run {
    const std::string* Index_ = nullptr;
    const std::string* Name = nullptr;
    const std::string* Type_ = nullptr;
    const std::string* BitLength = nullptr;
    const std::string* Access = nullptr;
    const std::string* SubIndex = nullptr;   // a single item
    const std::string* BitOffset = nullptr;  // a single item
    bool array = false;
    std::int64_t firstSubIndex = 0, firstOffset = 0, step = 0;
    std::size_t count = 1;
  };
  struct Shared {
    std::vector<Run> runs;
    std::vector<std::size_t> starts;  // the position of each run's first item
    std::size_t size = 0;
    std::vector<std::shared_ptr<const std::string>> copies;  // texts of push_back
  };
  const std::shared_ptr<const Shared>& shared() const { return shared_; }
  // Shares `shared` (whose texts `owner` keeps alive) as this list's ESI side; the user fields
  // are emptied.
  void share(std::shared_ptr<const Shared> shared, std::shared_ptr<const void> owner);

 private:
  struct UserFields {
    bool Enable = false;
    std::string PositionRead, BitAddressRead, TimeRead, PositionWrite, BitAddressWrite;
    bool OnChangeWrite = false, OnCMDWrite = false, OnTimerWrite = false;
    std::string TimeWrite, Mnemonic;
  };
  static bool isDefault(const UserFields& user);
  Shared& own();
  void appendRun(const Run& run);

  const std::string* copy(const std::string& text);

  std::shared_ptr<const void> owner_;  // declared first: outlives shared_
  std::shared_ptr<const Shared> shared_;
  std::map<std::size_t, UserFields> user_;  // only items whose user fields are not default
};

template <typename Visit>
void TCOE_ObjectList::forEachItem(Visit visit) const {
  if (!shared_) return;
  static const UserFields kDefault;
  auto user = user_.begin();
  std::size_t i = 0;
  char subIndex[24];
  char offset[24];
  ItemView item;
  for (const Run& run : shared_->runs) {
    item.Index_ = *run.Index_;
    item.Name = *run.Name;
    item.Type_ = *run.Type_;
    item.BitLength = *run.BitLength;
    item.Access = *run.Access;
    if (!run.array) {
      item.SubIndex = *run.SubIndex;
      item.BitOffset = *run.BitOffset;
    }
    for (std::size_t k = 0; k < run.count; ++k, ++i) {
      if (run.array) {
        const auto n = static_cast<std::int64_t>(k);
        const auto s = std::to_chars(subIndex, subIndex + sizeof subIndex, run.firstSubIndex + n);
        item.SubIndex = std::string_view(subIndex, static_cast<std::size_t>(s.ptr - subIndex));
        const auto o =
            std::to_chars(offset, offset + sizeof offset, run.firstOffset + n * run.step);
        item.BitOffset = std::string_view(offset, static_cast<std::size_t>(o.ptr - offset));
      }
      while (user != user_.end() && user->first < i)
        ++user;
      const UserFields& fields = user != user_.end() && user->first == i ? user->second : kDefault;
      item.Enable = fields.Enable;
      item.PositionRead = fields.PositionRead;
      item.BitAddressRead = fields.BitAddressRead;
      item.TimeRead = fields.TimeRead;
      item.PositionWrite = fields.PositionWrite;
      item.BitAddressWrite = fields.BitAddressWrite;
      item.OnChangeWrite = fields.OnChangeWrite;
      item.OnCMDWrite = fields.OnCMDWrite;
      item.OnTimerWrite = fields.OnTimerWrite;
      item.TimeWrite = fields.TimeWrite;
      item.Mnemonic = fields.Mnemonic;
      visit(static_cast<const ItemView&>(item));
    }
  }
}

}  // namespace quillon
