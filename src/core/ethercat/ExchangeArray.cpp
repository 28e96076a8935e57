/*
 * Turns the enabled slaves of a slave list into bit ranges of the exchange array and checks them.
 * exchangeData walks the slaves in list order and parses each process data entry and each read or
 * written CoE object into an ExchangeDatum, whose place and length come from the user's text.
 * buildExchangeModel then gathers, from those data and from the list itself, the data past the
 * end, the groups of writers sharing bits and the node addresses used twice. summary() is computed
 * later from the finished model. Process data keep pointers into the list's objects, so the list
 * must not change while the model is used.
 */
#include "core/ethercat/ExchangeArray.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"

namespace quillon {
namespace {

// A user field that must hold a place: an integer that is not negative.
std::optional<std::int64_t> placeValue(const std::string& text) {
  // The text is parsed as a 32-bit integer and widened, so byte * 8 + bit cannot overflow in
  // firstBit.
  const std::optional<std::int32_t> value = parseIntegerText(text);
  if (!value || *value < 0) return std::nullopt;
  return *value;
}

void setPlace(ExchangeDatum& datum, const std::string& position, const std::string& startBit) {
  const std::optional<std::int64_t> byte = placeValue(position);
  const std::optional<std::int64_t> bit = placeValue(startBit);
  // Both fields must parse: a valid position with an empty start bit leaves the datum unplaced,
  // and byte and bit keep their defaults of 0.
  datum.placed = byte && bit;
  if (datum.placed) {
    datum.byte = *byte;
    datum.bit = *bit;
  }
}

void setLength(ExchangeDatum& datum, const std::string& text) {
  const std::optional<std::int32_t> length = parseIntegerText(text);
  // A length above the whole array (16000 bits) or below 0 is invalid and stored as 0, so
  // occupies() is false for it while pastEnd() still reports it when placed.
  datum.lengthValid = length && *length >= 0 && *length <= kExchangeArrayBits;
  datum.bitLength = datum.lengthValid ? *length : 0;
}

void addProcessData(std::vector<ExchangeDatum>& data, int slave, ExchangeGrid grid,
                    const std::vector<TPD_Def>& fixed, const std::vector<TPD_Def>& slots) {
  const ExchangeDirection direction =
      grid == ExchangeGrid::Input ? ExchangeDirection::Input : ExchangeDirection::Output;
  // One counter runs over the device objects and then the slot objects, so the first slot entry's
  // row follows the last device entry's row.
  int row = 0;
  for (const std::vector<TPD_Def>* list : {&fixed, &slots}) {
    for (const TPD_Def& object : *list) {
      for (const TPD_Entry_Def& entry : object.Entry_List) {
        ExchangeDatum datum;
        datum.slave = slave;
        datum.grid = grid;
        datum.row = row++;
        datum.direction = direction;
        // These point into `fixed` and `slots`, that is into the slave list; they dangle once that
        // list changes.
        datum.object = &object;
        datum.entry = &entry;
        setPlace(datum, entry.Position, entry.StartBit);
        setLength(datum, entry.Bit_Len);
        data.push_back(datum);
      }
    }
  }
}

void addCoe(std::vector<ExchangeDatum>& data, int slave, const TCOE_ObjectList& list) {
  // Only enabled objects yield data, but the row is the object's index among all objects, so
  // disabled objects still count in the numbering.
  for (const std::size_t i : list.EnabledItems()) {
    const TCOE_Object object = list[i];
    const bool reads = coeAccessReads(object.Access);
    const bool writes = coeAccessWrites(object.Access);
    // An Access that is neither RO, WO nor RW gives no datum at all.
    if (!reads && !writes) continue;
    ExchangeDatum datum;
    datum.slave = slave;
    datum.grid = ExchangeGrid::Coe;
    datum.row = static_cast<int>(i);
    datum.coeObject = i;
    // The length is set once and shared by both sides; only the place differs between the read and
    // the write datum.
    setLength(datum, object.BitLength);
    if (reads) {
      datum.direction = ExchangeDirection::CoeRead;
      setPlace(datum, object.PositionRead, object.BitAddressRead);
      data.push_back(datum);
    }
    if (writes) {
      datum.direction = ExchangeDirection::CoeWrite;
      setPlace(datum, object.PositionWrite, object.BitAddressWrite);
      data.push_back(datum);
    }
  }
}

// Writers that share bits, found by a sweep over the writers ordered by their first bit: a
// writer that starts before the furthest end seen so far in its group overlaps the group.
std::vector<ExchangeConflict> findConflicts(const std::vector<ExchangeDatum>& data) {
  std::vector<std::size_t> writers;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (writesArray(data[i].direction) && data[i].occupies()) writers.push_back(i);
  }
  // A stable sort keeps writers with the same first bit in data order. Example: A bits 0-7 (end
  // 8), B starting at bit 4 (end 12), C starting at bit 12. Group A,B is formed, since 4 < 8 and
  // end becomes 12; C starts at 12, which is not below 12, so it forms its own group.
  std::stable_sort(writers.begin(), writers.end(), [&data](std::size_t a, std::size_t b) {
    return data[a].firstBit() < data[b].firstBit();
  });
  std::vector<ExchangeConflict> conflicts;
  std::size_t k = 0;
  while (k < writers.size()) {
    std::int64_t end = data[writers[k]].endBit();
    std::size_t next = k + 1;
    // Growing `end` chains writers: a third writer that overlaps only the second still joins the
    // group of the first.
    while (next < writers.size() && data[writers[next]].firstBit() < end) {
      end = std::max(end, data[writers[next]].endBit());
      ++next;
    }
    if (next - k > 1) {
      // Sorted by first bit, the second datum of the group starts inside the first one.
      const std::int64_t shared = data[writers[k + 1]].firstBit();
      // For the A,B example the shared bit is 4, reported as byte 0, bit 4.
      ExchangeConflict conflict{shared / 8, shared % 8, {}};
      conflict.data.assign(writers.begin() + static_cast<std::ptrdiff_t>(k),
                           writers.begin() + static_cast<std::ptrdiff_t>(next));
      conflicts.push_back(std::move(conflict));
    }
    k = next;
  }
  return conflicts;
}

std::vector<DuplicateNodeAddress> findDuplicateAddresses(const std::vector<TESI_File>& DevList) {
  std::map<std::int32_t, std::vector<int>> byAddress;
  for (std::size_t i = 0; i < DevList.size(); ++i) {
    if (!DevList[i].Enable) continue;
    // Disabled slaves and addresses that do not parse as integers are skipped, so neither can form
    // a duplicate.
    if (const std::optional<std::int32_t> address = parseIntegerText(DevList[i].NodeAddress))
      byAddress[*address].push_back(static_cast<int>(i));
  }
  std::vector<DuplicateNodeAddress> duplicates;
  for (auto& [address, slaves] : byAddress) {
    if (slaves.size() > 1) duplicates.push_back({address, std::move(slaves)});
  }
  // The map orders groups by address; re-sorting by each group's first slave lists them in slave
  // order instead. Within a group the slaves are already ascending.
  std::sort(duplicates.begin(), duplicates.end(),
            [](const DuplicateNodeAddress& a, const DuplicateNodeAddress& b) {
              return a.slaves.front() < b.slaves.front();
            });
  return duplicates;
}

}  // namespace

const char* directionName(ExchangeDirection direction) {
  switch (direction) {
    case ExchangeDirection::Input:
      return "input";
    case ExchangeDirection::Output:
      return "output";
    case ExchangeDirection::CoeRead:
      return "coe-read";
    case ExchangeDirection::CoeWrite:
      return "coe-write";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

const char* gridName(ExchangeGrid grid) {
  switch (grid) {
    case ExchangeGrid::Input:
      return "input";
    case ExchangeGrid::Output:
      return "output";
    case ExchangeGrid::Coe:
      return "coe";
  }
  return "";
}

bool ExchangeDatum::pastEnd() const {
  if (!placed) return false;
  // A placed datum with an unusable length is always reported as past the end.
  if (!lengthValid) return true;
  // Example: byte 1999, bit 4, length 8 gives first bit 15996 and end 16004, which is above 16000.
  return endBit() > kExchangeArrayBits;
}

bool coeAccessReads(const std::string& access) {
  // Example: " rw " becomes "RW", which both reads and writes.
  const std::string text = asciiUpper(trim(access));
  return text == "RO" || text == "RW";
}

bool coeAccessWrites(const std::string& access) {
  const std::string text = asciiUpper(trim(access));
  return text == "WO" || text == "RW";
}

std::vector<ExchangeDatum> exchangeData(const std::vector<TESI_File>& DevList) {
  std::vector<ExchangeDatum> data;
  for (std::size_t i = 0; i < DevList.size(); ++i) {
    const TESI_File& slave = DevList[i];
    if (!slave.Enable) continue;
    const int s = static_cast<int>(i);
    addProcessData(data, s, ExchangeGrid::Input, slave.PD_In_List, slave.PD_In_Slot_List);
    addProcessData(data, s, ExchangeGrid::Output, slave.PD_Out_List, slave.PD_Out_Slot_List);
    addCoe(data, s, slave.COE_Objects_List);
  }
  return data;
}

ExchangeModel buildExchangeModel(const std::vector<TESI_File>& DevList) {
  ExchangeModel model;
  model.data = exchangeData(DevList);
  for (std::size_t i = 0; i < model.data.size(); ++i) {
    // Indices are pushed in ascending order, matching data order.
    if (model.data[i].pastEnd()) model.pastEnd.push_back(i);
  }
  model.conflicts = findConflicts(model.data);
  model.duplicateNodeAddresses = findDuplicateAddresses(DevList);
  return model;
}

ExchangeSummary ExchangeModel::summary() const {
  std::vector<char> written(kExchangeArrayBytes, 0);
  std::vector<char> read(kExchangeArrayBytes, 0);
  for (const ExchangeDatum& datum : data) {
    if (!datum.occupies()) continue;
    std::vector<char>& bytes = writesArray(datum.direction) ? written : read;
    // Example: first bit 12 and length 8 cover bits 12-19, so bytes 1 to 2 are marked. The last
    // byte is clamped to 1999; a datum starting beyond the array makes first > last and marks
    // nothing.
    const std::int64_t first = datum.firstBit() / 8;
    const std::int64_t last =
        std::min<std::int64_t>((datum.endBit() - 1) / 8, kExchangeArrayBytes - 1);
    for (std::int64_t b = first; b <= last; ++b)
      bytes[static_cast<std::size_t>(b)] = 1;
  }
  ExchangeSummary summary;
  for (int b = 0; b < kExchangeArrayBytes; ++b) {
    const auto at = static_cast<std::size_t>(b);
    summary.writerBytes += written[at];
    summary.readerBytes += read[at];
    // A byte that is both written and read counts in both totals, and it is free only when neither
    // side touches it.
    if (!written[at] && !read[at]) ++summary.freeBytes;
  }
  summary.conflicts = static_cast<int>(conflicts.size());
  summary.pastEnd = static_cast<int>(pastEnd.size());
  summary.duplicateNodeAddresses = static_cast<int>(duplicateNodeAddresses.size());
  return summary;
}

}  // namespace quillon
