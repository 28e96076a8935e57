#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/esi/EsiFile.h"
#include "core/shell/MessageList.h"

// The checks that guard the EtherCAT master configuration before it is accepted: the user's
// node addresses and the places of process data and CoE objects in the gateway's exchange
// array (2000 bytes), and the minimum number of modules of each slot.
namespace quillon {

// Message indexes of the configuration check, in the order the check meets them.
inline constexpr int kMsgNodeAddressRange = 5405;         // slave row
inline constexpr int kMsgInputPositionRange = 5406;       // slave row, input row, 1999
inline constexpr int kMsgInputStartBitRange = 5407;       // slave row, input row
inline constexpr int kMsgInputSlotPositionRange = 5408;   // the same for slot objects
inline constexpr int kMsgInputSlotStartBitRange = 5409;   //
inline constexpr int kMsgOutputPositionRange = 5410;      // slave row, output row, 1999
inline constexpr int kMsgOutputStartBitRange = 5411;      // slave row, output row
inline constexpr int kMsgOutputSlotPositionRange = 5412;  // the same for slot objects
inline constexpr int kMsgOutputSlotStartBitRange = 5413;  //
inline constexpr int kMsgCoePositionReadRange = 5414;     // slave row, object row, 1999
inline constexpr int kMsgCoeBitReadRange = 5415;          // slave row, object row
inline constexpr int kMsgCoeTimeReadRange = 5416;         // slave row, object row
inline constexpr int kMsgCoePositionWriteRange = 5417;    // slave row, object row, 1999
inline constexpr int kMsgCoeBitWriteRange = 5418;         // slave row, object row
inline constexpr int kMsgCoeTimeWriteRange = 5419;        // slave row, object row
inline constexpr int kMsgUnresolvedSlave = 5452;          // slave row, ESI file name

// Message indexes of the slaves whose ESI file is missing (unresolved slaves).
inline constexpr int kMsgUnresolvedSlaveRow = 5450;     // followed by the file name
inline constexpr int kMsgMissingEsiFiles = 5451;        // followed by the file names
inline constexpr int kMsgConfigurationReadOnly = 5453;  // followed by the reason
inline constexpr int kMsgReadOnlyNotSaved = 5454;
// A datum whose last bit lies beyond byte 1999 bit 7 (ExchangeArray.h): slave row, grid row,
// 1999.
inline constexpr int kMsgInputPastEnd = 5430;
inline constexpr int kMsgOutputPastEnd = 5431;
inline constexpr int kMsgCoeReadPastEnd = 5432;
inline constexpr int kMsgCoeWritePastEnd = 5433;

// The last byte of the gateway's exchange array.
inline constexpr int kExchangeArrayLastByte = 1999;

// The first value the configuration check refused: a message of the list and the numbers
// that go into its %d placeholders, in order.
struct ConfigurationCheckFailure {
  int message = 0;
  std::vector<int> values;

  // The message in the list's language with its placeholders filled in order. Placeholders
  // beyond the values stay as they are; values beyond the placeholders are not shown.
  std::string text(const MessageList& messages) const;
  bool operator==(const ConfigurationCheckFailure&) const = default;
};

// Checks every enabled slave of `DevList` in order (slave row = position + 1), unresolved
// slaves left out (Check_Unresolved is for them): node address
// 0 to 65535; every process data entry's position 0 to 1999 and start bit 0 to 7, rows
// counted as the editor's grids show them (device objects, then slot objects); every enabled
// CoE object (row = position + 1, disabled ones counted) by its access: read side for "RO" and
// "RW" (position 0 to 1999, start bit 0 to 7, time 0 to 1000000000 ms), write side for "WO"
// and "RW" (position, start bit 0 to 8, time). A text that is not an integer counts as -1.
// When all of that passes, the first datum of the exchange-array model (slaves in order; per
// slave inputs, outputs, CoE objects) that runs past the end of the array fails with 5430 to
// 5433. Nothing when the configuration may be saved.
std::optional<ConfigurationCheckFailure> Check_Configuration(const std::vector<TESI_File>& DevList);

// An enabled slave whose ESI file is missing (TESI_File::Unresolved): the configuration
// cannot be accepted with it, as its process data cannot be checked or edited.
struct UnresolvedSlaveFailure {
  int slaveRow = 0;      // position + 1
  std::string fileName;  // the ESI file the slave names

  // kMsgUnresolvedSlave with the row and the file name filled in.
  std::string text(const MessageList& messages) const;
  bool operator==(const UnresolvedSlaveFailure&) const = default;
};

// The first enabled unresolved slave of `DevList`; a disabled one does not count.
std::optional<UnresolvedSlaveFailure> Check_Unresolved(const std::vector<TESI_File>& DevList);

// The slot editor's check: a slot holding fewer modules than its MinInstances.
struct SlotCheckFailure {
  int minInstances = 0;

  // "Error!! the Minimun Modules selected mus be " and the minimum (not a message of the
  // list: the text is the same in every language).
  std::string text() const;
  bool operator==(const SlotCheckFailure&) const = default;
};

// The first slot of `slots` in which fewer instances hold a module (a module Name that is not
// empty) than its MinInstances; nothing when every slot has enough.
std::optional<SlotCheckFailure> Check_Conf(const std::vector<TSlot_Def>& slots);

}  // namespace quillon
