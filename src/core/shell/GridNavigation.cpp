/*
 * Moves the Enter focus of a table editor through its data cells, row by row, wrapping from the
 * last cell to the first; the editable variant repeats the plain step until a cell passes the
 * caller's test.
 */
#include "core/shell/GridNavigation.h"

namespace quillon {

GridCell Grid_Enter_Next_Cell(GridCell current, int rowCount, int columnCount) {
  if (rowCount <= 0 || columnCount <= 0) return current;
  if (current.column < columnCount - 1) return {current.row, current.column + 1};
  return {current.row < rowCount - 1 ? current.row + 1 : 0, 0};
}

GridCell Grid_Enter_Next_Editable_Cell(GridCell current, int rowCount, int columnCount,
                                       const std::function<bool(GridCell)>& editable) {
  if (rowCount <= 0 || columnCount <= 0) return current;
  // Every cell is visited at most once.
  const long long cells = static_cast<long long>(rowCount) * columnCount;
  GridCell next = current;
  for (long long step = 0; step < cells; ++step) {
    next = Grid_Enter_Next_Cell(next, rowCount, columnCount);
    // Coming back to the start means a full round found no other editable cell, so the current
    // cell is kept.
    if (next.row == current.row && next.column == current.column) break;
    if (editable(next)) return next;
  }
  return current;
}

}  // namespace quillon
