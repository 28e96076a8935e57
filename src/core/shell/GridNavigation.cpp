#include "core/shell/GridNavigation.h"

namespace quillon {

GridCell Grid_Enter_Next_Cell(GridCell current, int rowCount, int columnCount) {
  if (rowCount <= 0 || columnCount <= 0) return current;
  if (current.column < columnCount - 1) return {current.row, current.column + 1};
  return {current.row < rowCount - 1 ? current.row + 1 : 0, 0};
}

}  // namespace quillon
