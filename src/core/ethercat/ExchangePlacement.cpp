#include "core/ethercat/ExchangePlacement.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/ethercat/EditorGrids.h"
#include "core/ethercat/ExchangeArray.h"

namespace quillon {
namespace {

// Bits are tracked up to twice the array: enough to work out how much is missing when a
// placement does not fit, and bounded whatever the positions of the data kept.
constexpr std::int64_t kTrackedBits = 2 * kExchangeArrayBits;

// The bits in use.
class BitUse {
 public:
  BitUse() : bits_(static_cast<std::size_t>(kTrackedBits), 0) {}
  bool used(std::int64_t bit) const {
    return bit >= 0 && bit < kTrackedBits && bits_[static_cast<std::size_t>(bit)];
  }
  void mark(std::int64_t first, std::int64_t end) {
    end_ = std::max(end_, end);
    first = std::clamp<std::int64_t>(first, 0, kTrackedBits);
    end = std::clamp<std::int64_t>(end, first, kTrackedBits);
    std::fill(bits_.begin() + first, bits_.begin() + end, char{1});
  }
  std::int64_t end() const { return end_; }  // one past the last bit in use

 private:
  std::vector<char> bits_;
  std::int64_t end_ = 0;
};

// The bytes touched by the data of one kind.
class ByteUse {
 public:
  ByteUse() : bytes_(static_cast<std::size_t>(kTrackedBits / 8), 0) {}
  void mark(std::int64_t first, std::int64_t end) {
    const std::int64_t from = std::clamp<std::int64_t>(first / 8, 0, kTrackedBits / 8);
    const std::int64_t to = std::clamp<std::int64_t>((end + 7) / 8, from, kTrackedBits / 8);
    std::fill(bytes_.begin() + from, bytes_.begin() + to, char{1});
  }
  bool touched(std::int64_t bit) const {
    const std::int64_t b = bit / 8;
    return b >= 0 && b < kTrackedBits / 8 && bytes_[static_cast<std::size_t>(b)];
  }
  bool byte(std::size_t b) const { return bytes_[b]; }

 private:
  std::vector<char> bytes_;
};

// One kind of data being placed (writers or readers): its own bits, the bytes of the other
// kind, and the cursor.
struct Lane {
  BitUse& own;
  ByteUse& ownBytes;
  const ByteUse& otherBytes;
  std::int64_t cursor = 0;

  // The first free place from the cursor for `length` bits; moves the cursor past it.
  std::int64_t place(std::int64_t length) {
    std::int64_t at = cursor;
    for (;;) {
      if (length >= 8) at = (at + 7) / 8 * 8;
      std::int64_t blocked = -1;
      for (std::int64_t b = at; b < at + std::max<std::int64_t>(length, 1); ++b) {
        if (own.used(b) || otherBytes.touched(b)) {
          blocked = b;
          break;
        }
      }
      if (blocked < 0) break;
      at = blocked + 1;
    }
    if (length > 0) {
      own.mark(at, at + length);
      ownBytes.mark(at, at + length);
    }
    cursor = at + length;
    return at;
  }
};

struct Placed {
  std::size_t datum;
  std::int64_t bit;
};

void writePlace(std::vector<TESI_File>& DevList, const ExchangeDatum& datum, std::int64_t at,
                std::map<std::pair<int, int>, std::vector<ProcessDataRow>>& rows) {
  TESI_File& slave = DevList[static_cast<std::size_t>(datum.slave)];
  const std::string byte = std::to_string(at / 8);
  const std::string bit = std::to_string(at % 8);
  if (datum.grid == ExchangeGrid::Coe) {
    TCOE_Object object = slave.COE_Objects_List[datum.coeObject];
    if (datum.direction == ExchangeDirection::CoeRead) {
      object.PositionRead = byte;
      object.BitAddressRead = bit;
    } else {
      object.PositionWrite = byte;
      object.BitAddressWrite = bit;
    }
    slave.COE_Objects_List.Set(datum.coeObject, object);
    return;
  }
  const bool input = datum.grid == ExchangeGrid::Input;
  auto [it, added] = rows.try_emplace({datum.slave, input ? 0 : 1});
  if (added) it->second = processDataRows(slave, input);
  TPD_Entry_Def& entry =
      processDataEntry(slave, input, it->second.at(static_cast<std::size_t>(datum.row)));
  entry.Position = byte;
  entry.StartBit = bit;
}

void byteRange(const ByteUse& use, int& count, int& first, int& last) {
  count = 0;
  first = -1;
  last = -1;
  for (std::size_t b = 0; b < static_cast<std::size_t>(kExchangeArrayBytes); ++b) {
    if (!use.byte(b)) continue;
    ++count;
    if (first < 0) first = static_cast<int>(b);
    last = static_cast<int>(b);
  }
}

}  // namespace

PlacementResult placeExchangeData(std::vector<TESI_File>& DevList,
                                  const PlacementOptions& options) {
  PlacementResult result;
  const std::vector<ExchangeDatum> data = exchangeData(DevList);
  const auto inScope = [&options](const ExchangeDatum& datum) {
    return options.slave < 0 || datum.slave == options.slave;
  };
  const auto toPlace = [&](const ExchangeDatum& datum) {
    return inScope(datum) && !(options.keepFilled && datum.placed);
  };

  // What stays where it is.
  BitUse writerBits, readerBits;
  ByteUse writerBytes, readerBytes;
  for (const ExchangeDatum& datum : data) {
    if (toPlace(datum) || !datum.occupies()) continue;
    const bool writer = writesArray(datum.direction);
    (writer ? writerBits : readerBits).mark(datum.firstBit(), datum.endBit());
    (writer ? writerBytes : readerBytes).mark(datum.firstBit(), datum.endBit());
  }

  std::vector<Placed> placed;
  std::int64_t end = 0;  // one past the last bit placed
  const auto placeKind = [&](Lane& lane, bool writers) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      const ExchangeDatum& datum = data[i];
      if (writesArray(datum.direction) != writers || !toPlace(datum)) continue;
      if (!datum.lengthValid) {
        ++result.skipped;
        continue;
      }
      const std::int64_t at = lane.place(datum.bitLength);
      placed.push_back({i, at});
      end = std::max(end, at + std::max<std::int64_t>(datum.bitLength, 1));
    }
  };
  // The data are listed per slave as inputs, outputs, then per CoE object its read and write
  // side: taking the writers (then the readers) in that order places, slave by slave, the
  // inputs and then the CoE reads (the outputs and then the CoE writes).
  const auto firstBit = [](std::optional<int> byte, std::int64_t fallback) {
    // A first byte outside the array starts at its end (and then does not fit).
    return std::clamp<std::int64_t>(byte ? *byte : fallback, 0, kExchangeArrayBytes) * 8;
  };
  Lane inputs{writerBits, writerBytes, readerBytes, firstBit(options.inputsFrom, 0)};
  placeKind(inputs, true);
  Lane outputs{readerBits, readerBytes, writerBytes,
               firstBit(options.outputsFrom, (writerBits.end() + 7) / 8)};
  placeKind(outputs, false);

  if (end > kExchangeArrayBits) {
    result.fits = false;
    result.missingBytes = static_cast<int>((end + 7) / 8 - kExchangeArrayBytes);
    return result;
  }
  std::map<std::pair<int, int>, std::vector<ProcessDataRow>> rows;
  for (const Placed& p : placed)
    writePlace(DevList, data[p.datum], p.bit, rows);
  result.placed = static_cast<int>(placed.size());
  byteRange(writerBytes, result.inputBytes, result.firstInputByte, result.lastInputByte);
  byteRange(readerBytes, result.outputBytes, result.firstOutputByte, result.lastOutputByte);
  return result;
}

}  // namespace quillon
