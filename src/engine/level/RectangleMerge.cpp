/*
 * Scans the grid row by row and grows a rectangle from each chosen cell not yet covered, marking
 * its cells as taken so that no later one overlaps it.
 */
#include "engine/level/RectangleMerge.h"

namespace engine {

std::vector<CellRect> MergeCells(int width, int depth,
                                 const std::function<bool(int column, int row)>& chosen) {
    std::vector<CellRect> rects;
    if (width <= 0 || depth <= 0) return rects;
    std::vector<char> taken(std::size_t(width) * std::size_t(depth), 0);
    auto free = [&](int c, int r) { return !taken[std::size_t(r) * width + c] && chosen(c, r); };
    for (int r = 0; r < depth; ++r)
        for (int c = 0; c < width; ++c) {
            if (!free(c, r)) continue;
            int c1 = c;
            while (c1 + 1 < width && free(c1 + 1, r)) ++c1;
            int r1 = r;
            // The width is fixed by now: with columns 0 to 2 chosen in row 0 but only 0 and 1 in
            // row 1, the result is {0,0,2,0} and {0,1,1,1}.
            for (bool whole = true; whole && r1 + 1 < depth;) {
                for (int x = c; x <= c1 && whole; ++x) whole = free(x, r1 + 1);
                if (whole) ++r1;
            }
            for (int y = r; y <= r1; ++y)
                for (int x = c; x <= c1; ++x) taken[std::size_t(y) * width + x] = 1;
            rects.push_back({c, r, c1, r1});
        }
    return rects;
}

}  // namespace engine
