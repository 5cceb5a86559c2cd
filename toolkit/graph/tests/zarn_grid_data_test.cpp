/*
 * Checks a small numbered grid for its storage order, the clamping of coordinates, resizing, and
 * the exceptions for bad sizes and missing cells.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "toolkit/graph/zarn_grid_data.h"

namespace Zarn::Splines::Core {
namespace {

// A 3 x 4 grid whose cell (row, column) holds row * 10 + column.
ZarnGridData<int> Numbered() {
  ZarnGridData<int> grid;
  grid.Initialize(3, 4);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) grid(row, column) = row * 10 + column;
  }
  return grid;
}

TEST(ZarnGridData, StoresRowByRowAndClampsEachCoordinateOnItsOwn) {
  ZarnGridData<int> grid = Numbered();
  EXPECT_EQ(grid.cells, (std::vector<int>{0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}));
  struct Case {
    int row;
    int column;
    int value;
  };
  // For {1, 4} the column alone is clamped, giving index 1 * 4 + 3 = 7 and the value 13;
  // unclamped, index 8 would spill into the next row and read 20.
  const Case cases[] = {
      {-5, 2, 2}, {7, 9, 23}, {1, 4, 13}, {1, -1, 10}, {2, 0, 20}, {-1, -1, 0},
  };
  const ZarnGridData<int>& readOnly = grid;
  for (const Case& c : cases) {
    EXPECT_EQ(readOnly(c.row, c.column), c.value) << c.row << ", " << c.column;
  }
  grid(3, 4) = 99;
  EXPECT_EQ(grid.cells.back(), 99);
}

TEST(ZarnGridData, InitializeAgainGivesDefaultValuesOfTheNewSize) {
  ZarnGridData<int> grid = Numbered();
  grid.Initialize(2, 2);
  EXPECT_EQ(grid.cells, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(grid.countRows, 2);
  EXPECT_EQ(grid.countColumns, 2);

  ZarnGridData<bool> flags;
  flags.Initialize(1, 2);
  // Column 5 clamps to 1. For bool the call returns the vector's proxy object, through which the
  // assignment reaches the stored value.
  flags(0, 5) = true;
  EXPECT_FALSE(flags(0, 0));
  EXPECT_TRUE(flags(0, 1));
}

TEST(ZarnGridData, AGridWithoutCellsFailsInsteadOfReadingOutside) {
  ZarnGridData<int> fresh;
  EXPECT_THROW(fresh(0, 0), std::out_of_range);
  for (const auto& [rows, columns] : {std::pair{0, 4}, std::pair{3, 0}, std::pair{0, 0}}) {
    ZarnGridData<int> empty;
    empty.Initialize(rows, columns);
    EXPECT_THROW(empty(0, 0), std::out_of_range) << rows << " x " << columns;
    EXPECT_THROW(empty(-1, 2) = 1, std::out_of_range);
  }
  ZarnGridData<int> grid = Numbered();
  EXPECT_THROW(grid.Initialize(-2, -3), std::invalid_argument);
  EXPECT_EQ(grid(2, 3), 23) << "a refused size leaves the grid as it was";
  grid.countRows = 5;  // the fields are public: a count that no longer fits the cells
  // With 5 rows on record, row 4 passes the clamp and gives index 4 * 4 = 16, beyond the 12 cells,
  // so the vector's own range check throws.
  EXPECT_THROW(grid(4, 0), std::out_of_range);
}

}  // namespace
}  // namespace Zarn::Splines::Core
