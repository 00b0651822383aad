#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/level/RectangleMerge.h"

namespace {
using engine::CellRect;

// Every chosen cell is covered exactly once and no other cell at all.
void ExpectExactCover(const std::vector<std::string>& grid, const std::vector<CellRect>& rects) {
    std::vector<std::string> count(grid.size(), std::string(grid[0].size(), '0'));
    for (auto& r : rects)
        for (int y = r.r0; y <= r.r1; ++y)
            for (int x = r.c0; x <= r.c1; ++x) ++count[y][x];
    for (std::size_t y = 0; y < grid.size(); ++y)
        for (std::size_t x = 0; x < grid[y].size(); ++x)
            EXPECT_EQ(count[y][x], grid[y][x] == 'x' ? '1' : '0') << "cell " << x << "," << y;
}

TEST(MergeCells, CoversTheChosenCellsExactlyWithFewRectangles) {
    struct Case {
        std::vector<std::string> grid;
        std::size_t rects;
    };
    const std::vector<Case> cases = {
        {{"xxxx", "xxxx", "xxxx"}, 1},  // a whole room's floor is one box
        {{"....", ".xx.", "...."}, 1},
        {{"xxxx", "x..x", "xxxx"}, 4},  // a ring: the top, each side down to the bottom, the bottom's middle
        {{"xx..", "xx..", "..xx"}, 2},
        {{"x.x.", ".x.x"}, 4},  // nothing to join
        {{"...."}, 0},
    };
    for (auto& c : cases) {
        int w = int(c.grid[0].size()), d = int(c.grid.size());
        auto rects = engine::MergeCells(w, d, [&](int x, int y) { return c.grid[y][x] == 'x'; });
        ExpectExactCover(c.grid, rects);
        EXPECT_EQ(rects.size(), c.rects) << c.grid[0];
    }
    EXPECT_TRUE(engine::MergeCells(0, 5, [](int, int) { return true; }).empty());
}
}  // namespace
