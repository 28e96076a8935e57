#pragma once

#include <optional>
#include <vector>

#include "core/esi/EsiFile.h"

// Automatic placement of the slave line's data in the gateway's exchange array.
//
// Slaves are taken in list order, within a slave in grid order. What slaves write into the
// array (process data inputs, then the CoE objects read from the slave) is placed from the
// first input byte on; what they read from it (outputs, then the CoE objects written to the
// slave) from the first output byte on, which by default is the byte after the last bit any
// datum writes, so that inputs and outputs never share a byte. Data of 1 to 7 bits are packed
// bit by bit; data of 8 bits or more start on a byte boundary; padding entries (index 0) are
// placed like data, so a PDO stays contiguous. A datum only goes to bits no other datum uses,
// in a byte no datum of the other kind (writer or reader) touches. When the data do not fit,
// nothing is changed.
namespace quillon {

// "The data do not fit in the internal array, missing bytes: %d. Nothing was placed."
inline constexpr int kMsgPlacementDoesNotFit = 5446;

struct PlacementOptions {
  int slave = -1;                  // -1: every enabled slave; else the one at this position
  bool keepFilled = true;          // data with a position and start bit keep them
  std::optional<int> inputsFrom;   // first byte for inputs; default 0
  std::optional<int> outputsFrom;  // first byte for outputs; default after every written datum
};

struct PlacementResult {
  bool fits = true;
  int missingBytes = 0;  // when it does not fit: how many bytes the array lacks
  int placed = 0;        // data given a place
  int skipped = 0;       // data whose length is not a valid number: left without a place
  // Bytes of the whole array written (inputs, CoE reads) and read (outputs, CoE writes) after
  // the placement, and the first and last of them (-1 when none).
  int inputBytes = 0;
  int outputBytes = 0;
  int firstInputByte = -1, lastInputByte = -1;
  int firstOutputByte = -1, lastOutputByte = -1;
};

// Places the data of `DevList` as described above, writing Position and StartBit (CoE:
// PositionRead/BitAddressRead, PositionWrite/BitAddressWrite) in decimal. First bytes outside
// the array are taken as they are (and then do not fit).
PlacementResult placeExchangeData(std::vector<TESI_File>& DevList,
                                  const PlacementOptions& options = {});

}  // namespace quillon
