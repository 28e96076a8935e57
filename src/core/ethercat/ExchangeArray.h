#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/esi/EsiFile.h"

// The gateway's exchange array (2000 bytes) as the slave line fills it: every process data
// entry and every exchanged CoE object of the enabled slaves as a range of bits, and what is
// wrong with the placement. Slaves write their inputs and the CoE values they read into the
// array; their outputs and the CoE values written to them are read from it. Two data that
// both write the same bit are a conflict; reading the same bits twice is fine, and so is an
// output reading what an input writes (one slave's input handed to another slave).
namespace quillon {

inline constexpr int kExchangeArrayBytes = 2000;
inline constexpr std::int64_t kExchangeArrayBits = std::int64_t{kExchangeArrayBytes} * 8;

// The editor grid a datum is shown in.
enum class ExchangeGrid { Input, Output, Coe };

// How a datum uses the array.
enum class ExchangeDirection {
  Input,     // process data input: the slave writes it into the array
  Output,    // process data output: the slave reads it from the array
  CoeRead,   // a CoE object read from the slave: written into the array
  CoeWrite,  // a CoE object written to the slave: read from the array
};

// True for the directions that write into the array (Input, CoeRead).
constexpr bool writesArray(ExchangeDirection direction) {
  return direction == ExchangeDirection::Input || direction == ExchangeDirection::CoeRead;
}

// "input", "output", "coe-read", "coe-write"; "input", "output", "coe".
const char* directionName(ExchangeDirection direction);
const char* gridName(ExchangeGrid grid);

// One placed or unplaced datum of an enabled slave.
struct ExchangeDatum {
  int slave = 0;  // position in the slave list (the editor shows row slave + 1)
  ExchangeGrid grid = ExchangeGrid::Input;
  int row = 0;  // row in its grid, from 0 (process data: device objects, then slot objects;
                // CoE: the object's position, disabled objects counted)
  ExchangeDirection direction = ExchangeDirection::Input;
  // Position and start bit are integers (and not negative): the datum has a place. A datum
  // without one takes no bits and has no findings.
  bool placed = false;
  std::int64_t byte = 0;
  std::int64_t bit = 0;
  // The length in bits; false when the length text is not an integer, is negative or exceeds
  // the whole array (such a datum, when placed, counts as past the end).
  bool lengthValid = false;
  std::int64_t bitLength = 0;
  // What it stands for, in the slave list the model was built from.
  const TPD_Def* object = nullptr;       // process data
  const TPD_Entry_Def* entry = nullptr;  // process data
  std::size_t coeObject = 0;             // CoE: position in COE_Objects_List

  std::int64_t firstBit() const { return byte * 8 + bit; }
  // One past the last bit (only for a placed datum with a valid length).
  std::int64_t endBit() const { return firstBit() + bitLength; }
  // Placed, and its last bit lies beyond byte 1999 bit 7 (or its length is not valid).
  bool pastEnd() const;
  // Placed with a valid length that is not 0: it takes bits of the array.
  bool occupies() const { return placed && lengthValid && bitLength > 0; }
};

// Two or more data written into the same bits: `data` are positions in ExchangeModel::data,
// in the order of their first bit; (byte, bit) is the first shared bit.
struct ExchangeConflict {
  std::int64_t byte = 0;
  std::int64_t bit = 0;
  std::vector<std::size_t> data;
};

// Enabled slaves sharing a node address (`slaves`: positions in the list, in order).
struct DuplicateNodeAddress {
  std::int32_t address = 0;
  std::vector<int> slaves;
};

// How much of the array is in use.
struct ExchangeSummary {
  int writerBytes = 0;  // bytes with a bit written by some datum
  int readerBytes = 0;  // bytes with a bit read by some datum
  int freeBytes = 0;    // bytes no datum touches
  int conflicts = 0;
  int pastEnd = 0;
  int duplicateNodeAddresses = 0;
};

struct ExchangeModel {
  // The data of the enabled slaves in list order; per slave the input grid's rows, the output
  // grid's rows, then per enabled CoE object its read side and then its write side.
  std::vector<ExchangeDatum> data;
  std::vector<ExchangeConflict> conflicts;
  std::vector<std::size_t> pastEnd;  // positions in `data`, in order
  std::vector<DuplicateNodeAddress> duplicateNodeAddresses;

  bool hasFindings() const {
    return !conflicts.empty() || !pastEnd.empty() || !duplicateNodeAddresses.empty();
  }
  ExchangeSummary summary() const;
};

// The data of the enabled slaves of `DevList` and their findings. The model points into
// `DevList`: it stays valid while the list is not changed.
ExchangeModel buildExchangeModel(const std::vector<TESI_File>& DevList);

// Only the data (no findings) of the enabled slaves.
std::vector<ExchangeDatum> exchangeData(const std::vector<TESI_File>& DevList);

// Whether a CoE object's Access (trimmed, upper case) makes it read ("RO", "RW") and written
// ("WO", "RW").
bool coeAccessReads(const std::string& access);
bool coeAccessWrites(const std::string& access);

}  // namespace quillon
