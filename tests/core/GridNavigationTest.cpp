#include <gtest/gtest.h>

#include "core/shell/GridNavigation.h"

namespace quillon {
namespace {

TEST(GridEnterNextCell, MovesRightThenDownThenWraps) {
  const struct {
    GridCell from;
    GridCell to;
  } cases[] = {
      {{0, 0}, {0, 1}},
      {{0, 2}, {1, 0}},  // last column: first column of the next row
      {{3, 2}, {0, 0}},  // last cell: back to the first row
      {{3, 1}, {3, 2}},
  };
  for (const auto& c : cases) {
    const GridCell to = Grid_Enter_Next_Cell(c.from, 4, 3);
    EXPECT_EQ(to.row, c.to.row);
    EXPECT_EQ(to.column, c.to.column);
  }
  const GridCell same = Grid_Enter_Next_Cell({0, 0}, 0, 0);  // an empty table stays put
  EXPECT_EQ(same.row, 0);
  EXPECT_EQ(same.column, 0);
}

TEST(GridEnterNextEditableCell, PassesOverReadOnlyCells) {
  // Columns 1 and 2 are editable, except on row 1 (a padding entry).
  const auto editable = [](GridCell cell) {
    return cell.row != 1 && (cell.column == 1 || cell.column == 2);
  };
  const struct {
    GridCell from;
    GridCell to;
  } cases[] = {
      {{0, 0}, {0, 1}},
      {{0, 1}, {0, 2}},
      {{0, 2}, {2, 1}},  // row 1 passed over
      {{2, 2}, {0, 1}},  // wraps to the first row
  };
  for (const auto& c : cases) {
    const GridCell to = Grid_Enter_Next_Editable_Cell(c.from, 3, 4, editable);
    EXPECT_EQ(to.row, c.to.row);
    EXPECT_EQ(to.column, c.to.column);
  }
  // Nothing editable: the cell stays.
  const GridCell stay = Grid_Enter_Next_Editable_Cell({1, 1}, 3, 4, [](GridCell) { return false; });
  EXPECT_EQ(stay.row, 1);
  EXPECT_EQ(stay.column, 1);
  const GridCell empty = Grid_Enter_Next_Editable_Cell({0, 0}, 0, 4, editable);
  EXPECT_EQ(empty.row, 0);
}

}  // namespace
}  // namespace quillon
