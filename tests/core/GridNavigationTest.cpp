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

}  // namespace
}  // namespace quillon
