#pragma once
#include <functional>
#include <vector>

namespace engine {

// Cells from column c0 to c1 and row r0 to r1, both ends included.
struct CellRect {
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    bool operator==(const CellRect&) const = default;
};

// Covers the chosen cells of a grid with few rectangles, none overlapping: each grows along its row as
// far as it can, then down the rows for as long as the whole span is chosen.
std::vector<CellRect> MergeCells(int width, int depth,
                                 const std::function<bool(int column, int row)>& chosen);

}  // namespace engine
