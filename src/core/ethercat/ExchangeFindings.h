#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/ethercat/ConfigurationCheck.h"
#include "core/ethercat/ExchangeArray.h"
#include "core/shell/MessageList.h"

// The exchange-array findings in words, and where in the editor a failed check points.
namespace quillon {

inline constexpr int kMsgFindingsTitle = 5434;
inline constexpr int kMsgConflictLine = 5435;   // byte, bit; the data follow
inline constexpr int kMsgDuplicateLine = 5436;  // node address; the rows follow
inline constexpr int kMsgMoreFindings = 5437;   // how many more
inline constexpr int kMsgSaveAnyway = 5438;
inline constexpr int kMsgDatumInput = 5439;     // slave row, grid row
inline constexpr int kMsgDatumOutput = 5440;    //
inline constexpr int kMsgDatumCoeRead = 5441;   //
inline constexpr int kMsgDatumCoeWrite = 5442;  //

// The message `message` with its %d placeholders filled by `values`.
std::string formatMessage(const MessageList& messages, int message, const std::vector<int>& values);

// "Row 2 Process Data Input Row 5" and the like (rows from 1).
std::string datumLabel(const ExchangeDatum& datum, const MessageList& messages);

// One line per conflict ("Byte 4 Bit 0 is written by " and the data, comma separated), then
// one per duplicate node address ("Node Address 3 is used by ... Rows " and the rows).
std::vector<std::string> warningLines(const ExchangeModel& model, const MessageList& messages);

// The question asked before saving a line with warnings: 5434, the first `shown` lines,
// "... and N more" for the rest, then 5438. Empty when there is nothing to warn about.
std::string warningQuestion(const ExchangeModel& model, const MessageList& messages,
                            std::size_t shown = 6);

// Where a check failure points in the editor.
struct CheckFailurePlace {
  enum class Grid { Devices, Input, Output, Coe };
  int slave = -1;  // position in the slave list
  Grid grid = Grid::Devices;
  int row = 0;     // row in that grid, from 0
  int column = 0;  // column of the grid (Devices: 6 Node Address; process data: 5 Position,
                   // 6 Start Bit; CoE: 7 Pos Read, 8 Start Bit R, 9 Time Read, 10 Pos Write,
                   // 11 Start Bit W, 15 Time)
};
CheckFailurePlace checkFailurePlace(const ConfigurationCheckFailure& failure);

}  // namespace quillon
