/*
 * Checks the EtherCAT master configuration before it is accepted and reports only the first value
 * it refuses. Each failure is a message index plus the numbers for its %d placeholders, and text()
 * fills those in. Check_Configuration runs the range checks on each enabled, resolved slave in
 * turn: node address, then input and output process data, then CoE objects. Only when all of these
 * pass does it scan the exchange-array model for data that run past the end. Check_Unresolved and
 * Check_Conf are separate passes, over unresolved slaves and over slot minimums.
 */
#include "core/ethercat/ConfigurationCheck.h"

#include <cstdint>

#include "core/ethercat/ExchangeArray.h"
#include "core/text/IntegerText.h"
#include "core/text/TextUtil.h"

namespace quillon {
namespace {

constexpr std::int32_t kMaxNodeAddress = 65535;
// The upper bound for CoE read and write times.
constexpr std::int32_t kMaxTime = 1000000000;  // milliseconds

// A user field as a number: a text that is not an integer (the empty one included) is -1,
// which fails every range.
bool inRange(const std::string& text, std::int32_t low, std::int32_t high) {
  // For example, "8" passes 0 to 8 but fails 0 to 7, and "x" becomes -1, which fails both.
  const std::int32_t value = integerTextOr(text, -1);
  return value >= low && value <= high;
}

// The messages of one direction: fixed position, fixed start bit, slot position, slot start bit.
struct DirectionMessages {
  // Message indexes: the first two are for the device's own objects, the last two for slot
  // objects.
  int position, startBit, slotPosition, slotStartBit;
};

// Checks the entries of `list`; `row` runs on over the entries, as the grid numbers them.
std::optional<ConfigurationCheckFailure> checkEntries(const std::vector<TPD_Def>& list,
                                                      int slaveRow, int& row, int positionMessage,
                                                      int startBitMessage) {
  for (const TPD_Def& object : list) {
    for (const TPD_Entry_Def& entry : object.Entry_List) {
      // The third value, 1999, fills the message's limit placeholder.
      if (!inRange(entry.Position, 0, kExchangeArrayLastByte))
        return ConfigurationCheckFailure{positionMessage, {slaveRow, row, kExchangeArrayLastByte}};
      if (!inRange(entry.StartBit, 0, 7))
        return ConfigurationCheckFailure{startBitMessage, {slaveRow, row}};
      // The row counts entries, not objects, and moves on only after an entry passes both checks.
      ++row;
    }
  }
  return std::nullopt;
}

std::optional<ConfigurationCheckFailure> checkProcessData(const std::vector<TPD_Def>& fixed,
                                                          const std::vector<TPD_Def>& slots,
                                                          int slaveRow,
                                                          const DirectionMessages& messages) {
  // Rows start at 1 and carry on from the fixed list into the slot list. With 3 fixed entries, the
  // first slot entry is row 4.
  int row = 1;
  if (auto failure = checkEntries(fixed, slaveRow, row, messages.position, messages.startBit))
    return failure;
  return checkEntries(slots, slaveRow, row, messages.slotPosition, messages.slotStartBit);
}

std::optional<ConfigurationCheckFailure> checkCoe(const TCOE_ObjectList& list, int slaveRow) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A disabled object is skipped but still takes up a row number, so rows match list positions.
    if (!list.Enabled(i)) continue;
    const TCOE_Object object = list[i];
    const int row = static_cast<int>(i) + 1;
    // Trimming and upper-casing let " rw " count as RW. Any other access, including an empty one,
    // checks no fields at all.
    const std::string access = asciiUpper(trim(object.Access));
    if (access == "RO" || access == "RW") {
      if (!inRange(object.PositionRead, 0, kExchangeArrayLastByte))
        return ConfigurationCheckFailure{kMsgCoePositionReadRange,
                                         {slaveRow, row, kExchangeArrayLastByte}};
      if (!inRange(object.BitAddressRead, 0, 7))
        return ConfigurationCheckFailure{kMsgCoeBitReadRange, {slaveRow, row}};
      if (!inRange(object.TimeRead, 0, kMaxTime))
        return ConfigurationCheckFailure{kMsgCoeTimeReadRange, {slaveRow, row}};
    }
    if (access == "WO" || access == "RW") {
      if (!inRange(object.PositionWrite, 0, kExchangeArrayLastByte))
        return ConfigurationCheckFailure{kMsgCoePositionWriteRange,
                                         {slaveRow, row, kExchangeArrayLastByte}};
      // A written value may start at bit 8, one more than a read one.
      if (!inRange(object.BitAddressWrite, 0, 8))
        return ConfigurationCheckFailure{kMsgCoeBitWriteRange, {slaveRow, row}};
      if (!inRange(object.TimeWrite, 0, kMaxTime))
        return ConfigurationCheckFailure{kMsgCoeTimeWriteRange, {slaveRow, row}};
    }
  }
  return std::nullopt;
}

// The first datum that runs past the end of the exchange array.
std::optional<ConfigurationCheckFailure> checkPastEnd(const std::vector<TESI_File>& DevList) {
  for (const ExchangeDatum& datum : exchangeData(DevList)) {
    if (!datum.pastEnd()) continue;
    // Input is the default, and each later match overrides it.
    int message = kMsgInputPastEnd;
    if (datum.direction == ExchangeDirection::Output) message = kMsgOutputPastEnd;
    if (datum.direction == ExchangeDirection::CoeRead) message = kMsgCoeReadPastEnd;
    if (datum.direction == ExchangeDirection::CoeWrite) message = kMsgCoeWritePastEnd;
    // The datum's slave and row are counted from zero, so both get +1 to match the grid's
    // numbering.
    return ConfigurationCheckFailure{message,
                                     {datum.slave + 1, datum.row + 1, kExchangeArrayLastByte}};
  }
  return std::nullopt;
}

}  // namespace

std::string ConfigurationCheckFailure::text(const MessageList& messages) const {
  const std::string& pattern = messages[message];
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t next = 0;
  // "slave %d row %d" with values {3, 5} gives "slave 3 row 5". A '%' that is not followed by 'd'
  // is copied unchanged.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd' &&
        next < values.size()) {
      out += std::to_string(values[next++]);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

std::optional<ConfigurationCheckFailure> Check_Configuration(
    const std::vector<TESI_File>& DevList) {
  static constexpr DirectionMessages kInput{kMsgInputPositionRange, kMsgInputStartBitRange,
                                            kMsgInputSlotPositionRange, kMsgInputSlotStartBitRange};
  static constexpr DirectionMessages kOutput{kMsgOutputPositionRange, kMsgOutputStartBitRange,
                                             kMsgOutputSlotPositionRange,
                                             kMsgOutputSlotStartBitRange};
  for (std::size_t i = 0; i < DevList.size(); ++i) {
    const TESI_File& slave = DevList[i];
    // Disabled and unresolved slaves are skipped, but their positions still count toward slaveRow.
    if (!slave.Enable || slave.Unresolved()) continue;
    const int slaveRow = static_cast<int>(i) + 1;
    if (!inRange(slave.NodeAddress, 0, kMaxNodeAddress))
      return ConfigurationCheckFailure{kMsgNodeAddressRange, {slaveRow}};
    if (auto failure = checkProcessData(slave.PD_In_List, slave.PD_In_Slot_List, slaveRow, kInput))
      return failure;
    if (auto failure =
            checkProcessData(slave.PD_Out_List, slave.PD_Out_Slot_List, slaveRow, kOutput))
      return failure;
    if (auto failure = checkCoe(slave.COE_Objects_List, slaveRow)) return failure;
  }
  return checkPastEnd(DevList);
}

std::string UnresolvedSlaveFailure::text(const MessageList& messages) const {
  // The row fills %d first and the file name replaces the first "%s" afterwards, so
  // placeholder-like text in the file name is left untouched.
  std::string out = ConfigurationCheckFailure{kMsgUnresolvedSlave, {slaveRow}}.text(messages);
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, fileName);
  return out;
}

std::optional<UnresolvedSlaveFailure> Check_Unresolved(const std::vector<TESI_File>& DevList) {
  for (std::size_t i = 0; i < DevList.size(); ++i) {
    const TESI_File& slave = DevList[i];
    // A disabled unresolved slave is passed over.
    if (slave.Enable && slave.Unresolved())
      return UnresolvedSlaveFailure{static_cast<int>(i) + 1, slave.ESIFileName};
  }
  return std::nullopt;
}

std::string SlotCheckFailure::text() const {
  return "Error!! the Minimun Modules selected mus be " + std::to_string(minInstances);
}

std::optional<SlotCheckFailure> Check_Conf(const std::vector<TSlot_Def>& slots) {
  for (const TSlot_Def& slot : slots) {
    int placed = 0;
    for (const TModuleForSlot& instance : slot.Select_Module) {
      // Only a non-empty display Name counts, so an instance with an ident but no Name is treated
      // as empty.
      if (!instance.Name.empty()) ++placed;
    }
    // A MinInstances of 0 or -1 never fails. With a minimum of 2 and one named instance, the
    // failure carries 2.
    if (placed < slot.MinInstances) return SlotCheckFailure{slot.MinInstances};
  }
  return std::nullopt;
}

}  // namespace quillon
