/*
 * Turns exchange model findings and configuration check failures into text and grid positions for
 * the editor. warningLines formats one line per conflict and then one per duplicate node address,
 * labelling each datum with its one-based slave and row. warningQuestion assembles those lines
 * into the save-anyway question, and checkFailurePlace maps a failed check's message and values
 * back to a slave, grid, row and column.
 */
#include "core/ethercat/ExchangeFindings.h"

namespace quillon {

std::string formatMessage(const MessageList& messages, int message,
                          const std::vector<int>& values) {
  // Formatting is delegated to ConfigurationCheckFailure::text, so findings and check failures
  // fill their values in the same way.
  return ConfigurationCheckFailure{message, values}.text(messages);
}

std::string datumLabel(const ExchangeDatum& datum, const MessageList& messages) {
  int message = kMsgDatumInput;
  if (datum.direction == ExchangeDirection::Output) message = kMsgDatumOutput;
  if (datum.direction == ExchangeDirection::CoeRead) message = kMsgDatumCoeRead;
  if (datum.direction == ExchangeDirection::CoeWrite) message = kMsgDatumCoeWrite;
  // Both numbers are one-based, as the editor shows them: slave 0, row 2 reads as 1 and 3.
  return formatMessage(messages, message, {datum.slave + 1, datum.row + 1});
}

std::vector<std::string> warningLines(const ExchangeModel& model, const MessageList& messages) {
  std::vector<std::string> lines;
  for (const ExchangeConflict& conflict : model.conflicts) {
    std::string line =
        formatMessage(messages, kMsgConflictLine,
                      {static_cast<int>(conflict.byte), static_cast<int>(conflict.bit)});
    for (std::size_t k = 0; k < conflict.data.size(); ++k) {
      if (k > 0) line += ", ";
      line += datumLabel(model.data[conflict.data[k]], messages);
    }
    lines.push_back(std::move(line));
  }
  for (const DuplicateNodeAddress& duplicate : model.duplicateNodeAddresses) {
    std::string line = formatMessage(messages, kMsgDuplicateLine, {duplicate.address});
    for (std::size_t k = 0; k < duplicate.slaves.size(); ++k) {
      if (k > 0) line += ", ";
      // Slaves are listed as one-based list rows, in ascending order.
      line += std::to_string(duplicate.slaves[k] + 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string warningQuestion(const ExchangeModel& model, const MessageList& messages,
                            std::size_t shown) {
  const std::vector<std::string> lines = warningLines(model, messages);
  // An empty string means there are no findings, so no question needs asking.
  if (lines.empty()) return {};
  std::string text = messages[kMsgFindingsTitle] + "\n";
  for (std::size_t k = 0; k < lines.size() && k < shown; ++k)
    text += lines[k] + "\n";
  // Example: 7 lines with shown = 5 print 5 lines and then a more-findings line with 2; with shown
  // = 0 only that count line appears.
  if (lines.size() > shown)
    text +=
        formatMessage(messages, kMsgMoreFindings, {static_cast<int>(lines.size() - shown)}) + "\n";
  text += "\n" + messages[kMsgSaveAnyway];
  return text;
}

CheckFailurePlace checkFailurePlace(const ConfigurationCheckFailure& failure) {
  using Grid = CheckFailurePlace::Grid;
  CheckFailurePlace place;
  const std::vector<int>& v = failure.values;
  // values[0] is taken as the one-based slave and values[1] as the one-based row; if either is
  // missing, slave becomes -1 and row becomes 0.
  place.slave = v.empty() ? -1 : v[0] - 1;
  place.row = v.size() > 1 ? v[1] - 1 : 0;
  switch (failure.message) {
    case kMsgNodeAddressRange:
      // The node address lives in the slave list itself, so the row is the slave's own position.
      place.row = place.slave;
      place.column = 6;
      return place;
    case kMsgInputPositionRange:
    case kMsgInputSlotPositionRange:
    case kMsgInputPastEnd:
      place.grid = Grid::Input;
      place.column = 5;
      return place;
    case kMsgInputStartBitRange:
    case kMsgInputSlotStartBitRange:
      place.grid = Grid::Input;
      place.column = 6;
      return place;
    case kMsgOutputPositionRange:
    case kMsgOutputSlotPositionRange:
    case kMsgOutputPastEnd:
      place.grid = Grid::Output;
      place.column = 5;
      return place;
    case kMsgOutputStartBitRange:
    case kMsgOutputSlotStartBitRange:
      place.grid = Grid::Output;
      place.column = 6;
      return place;
    default:
      break;
  }
  // Every message not handled in the first switch is placed in the CoE grid, even one outside the
  // CoE messages.
  place.grid = Grid::Coe;
  switch (failure.message) {
    case kMsgCoePositionReadRange:
    case kMsgCoeReadPastEnd:
      place.column = 7;
      break;
    case kMsgCoeBitReadRange:
      place.column = 8;
      break;
    case kMsgCoeTimeReadRange:
      place.column = 9;
      break;
    case kMsgCoePositionWriteRange:
    case kMsgCoeWritePastEnd:
      place.column = 10;
      break;
    case kMsgCoeBitWriteRange:
      place.column = 11;
      break;
    default:
      place.column = 15;  // kMsgCoeTimeWriteRange
      break;
  }
  return place;
}

}  // namespace quillon
