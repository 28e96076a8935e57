#pragma once

#include <functional>

namespace quillon {

// A cell of a table editor, counted from 0 over the data cells (the title row and column are
// not counted).
struct GridCell {
  int row = 0;
  int column = 0;
};

// Where Enter moves in a table editor when "jump into next field" is on: one column to the
// right, or from the last column to the first column of the next row, or from the last row
// back to the first row.
GridCell Grid_Enter_Next_Cell(GridCell current, int rowCount, int columnCount);

// The same movement over the cells the user can change only: steps on from `current` until
// `editable` holds (read-only cells, such as a padding entry's, are passed over); stays on
// `current` when no other cell is editable.
GridCell Grid_Enter_Next_Editable_Cell(GridCell current, int rowCount, int columnCount,
                                       const std::function<bool(GridCell)>& editable);

}  // namespace quillon
