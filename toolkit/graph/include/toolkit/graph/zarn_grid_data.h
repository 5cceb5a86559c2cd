#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Zarn::Splines::Core {

// A table of values stored row by row: cell (row, column) is cells[row * countColumns + column].
// Reads and writes clamp a coordinate outside the table to the nearest row or column. A grid
// that has no cells (not initialised, or no rows or no columns) fails every access with
// std::out_of_range.
template <class T>
class ZarnGridData {
 public:
  std::vector<T> cells;
  int countRows = 0;
  int countColumns = 0;

  // Drops the contents for rowsCount x columnsCount default values. Negative counts are refused
  // (std::invalid_argument) and leave the grid as it was.
  void Initialize(int rowsCount, int columnsCount) {
    if (rowsCount < 0 || columnsCount < 0) {
      throw std::invalid_argument("a grid cannot have " + std::to_string(rowsCount) + " rows and " +
                                  std::to_string(columnsCount) + " columns");
    }
    cells.assign(static_cast<std::size_t>(rowsCount) * static_cast<std::size_t>(columnsCount), T{});
    countRows = rowsCount;
    countColumns = columnsCount;
  }

  typename std::vector<T>::reference operator()(int row, int column) {
    return cells.at(CalcIndex(row, column));
  }
  typename std::vector<T>::const_reference operator()(int row, int column) const {
    return cells.at(CalcIndex(row, column));
  }

 private:
  int ClampRow(int row) const { return row < 0 ? 0 : row > countRows - 1 ? countRows - 1 : row; }
  int ClampColumn(int column) const {
    return column < 0 ? 0 : column > countColumns - 1 ? countColumns - 1 : column;
  }
  std::size_t CalcRow(int row) const {
    return static_cast<std::size_t>(ClampRow(row)) * static_cast<std::size_t>(countColumns);
  }
  std::size_t CalcIndex(int row, int column) const {
    if (countRows <= 0 || countColumns <= 0) {
      throw std::out_of_range("the grid has no cells: initialise it with rows and columns first");
    }
    return CalcRow(row) + static_cast<std::size_t>(ClampColumn(column));
  }
};

}  // namespace Zarn::Splines::Core
