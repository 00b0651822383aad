/*
 * Turns a plan's grid of characters into boxes, ramps and places in the world, storey by storey.
 * Build makes a Builder for each storey, whose passes append to one shared LevelShapes: solid
 * surfaces first, then the spots where doorways, marked objects and window lights go. Columns run
 * along x, rows along z, and heights start from the storey's elevation. MergeCells joins cells of
 * a kind into rectangles, so floors, flights and furniture get a box for each rectangle instead of
 * each cell. No pass reads what another wrote, so their order decides just the order of the lists.
 */
#include "engine/level/LevelShapes.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/level/RectangleMerge.h"

namespace engine {
namespace {

constexpr float kStepRise = 0.19f;        // the most a drawn step rises
constexpr float kFurnitureInset = 0.08f;  // furniture stands this far in from its cells' edges
constexpr float kTallFurniture = 2.0f, kTableTop = 0.8f, kTableBoard = 0.08f, kLowFurniture = 0.55f;
constexpr float kFallVolumeTop = 1.2f;  // a pit kills this far below its storey's floor
// The low wall around an opening over stairs: no one walks into the stairwell from above, and a body
// going down the flight beside the floor's edge slides along it instead of resting on that edge.
constexpr float kParapetHeight = 1.0f, kParapetThickness = 0.15f;

// What stands in a wall-like cell: the whole height, a strip below the sill and one above the
// lintel with a pane between, or just the strip above a door.
enum class Profile { Full, Window, Doorway };

// Whatever is neither wall nor window counts as a doorway, so callers must pass wall-like cells
// only, as WallRuns does.
Profile ProfileOf(char c) {
    return c == LevelPlan::kWall     ? Profile::Full
           : c == LevelPlan::kWindow ? Profile::Window
                                     : Profile::Doorway;
}

// Works on one storey at a time. The passes look at neighbours without checking bounds, so
// LevelPlan::At must also answer for coordinates one cell beyond the grid.
struct Builder {
    const LevelPlan& plan;
    LevelShapes& out;
    int storey = 0;
    float elevation = 0;

    // Build sizes the storeys before any Builder exists and they do not grow after, so references
    // taken from here stay valid through a pass.
    SurfaceShapes& Surface(LevelSurface s) { return out.storeys[storey][int(s)]; }
    char At(int c, int r) const { return plan.At(storey, c, r); }
    float Edge(int i) const { return float(i) * plan.cell; }
    float Mid(int i) const { return (float(i) + 0.5f) * plan.cell; }

    // A stretch of wall of one profile from `from` to `to` along the run's axis, across it at `middle`.
    void WallPiece(bool alongX, float from, float to, float middle, Profile profile) {
        float half = plan.wallThickness / 2;
        // The caller thinks in along and across; this puts the two on x and z or the other way
        // round, so a single set of profiles serves both directions.
        auto box = [&](float y0, float y1, float halfAcross) {
            LevelBox b;
            b.low =
                alongX ? glm::vec3(from, y0, middle - halfAcross) : glm::vec3(middle - halfAcross, y0, from);
            b.high = alongX ? glm::vec3(to, y1, middle + halfAcross) : glm::vec3(middle + halfAcross, y1, to);
            return b;
        };
        float top = elevation + plan.height;
        auto& walls = Surface(LevelSurface::Wall).boxes;
        if (profile == Profile::Full) {
            walls.push_back(box(elevation, top, half));
        } else if (profile == Profile::Window) {
            walls.push_back(box(elevation, elevation + plan.sill, half));
            walls.push_back(box(elevation + plan.lintel, top, half));
            Surface(LevelSurface::Window)
                .boxes.push_back(box(elevation + plan.sill, elevation + plan.lintel, half * 0.4f));
        } else {
            walls.push_back(box(elevation + plan.doorHeight, top, half));
        }
    }

    // The runs of wall-like cells along rows (alongX) or columns, cut where their profile changes.
    void WallRuns(bool alongX) {
        int lines = alongX ? plan.Depth() : plan.Width(), length = alongX ? plan.Width() : plan.Depth();
        auto cellAt = [&](int line, int i) { return alongX ? At(i, line) : At(line, i); };
        for (int line = 0; line < lines; ++line)
            for (int a = 0; a < length;) {
                if (!LevelPlan::IsWallLike(cellAt(line, a))) {
                    ++a;
                    continue;
                }
                int b = a;
                while (b + 1 < length && LevelPlan::IsWallLike(cellAt(line, b + 1))) ++b;
                // A cell alone in this direction is no run. It belongs to a run in the other
                // direction, or Pillars takes it if it is a wall.
                if (b > a)
                    for (int i = a; i <= b;) {
                        int j = i;
                        Profile profile = ProfileOf(cellAt(line, i));
                        while (j + 1 <= b && ProfileOf(cellAt(line, j + 1)) == profile) ++j;
                        // A run's ends stop at the wall's middle line, so corners meet without sticking out.
                        float from = i == a ? Mid(i) - plan.wallThickness / 2 : Edge(i);
                        // With cells of 1 and walls 0.2 thick, a run over cells 2 to 5 with a
                        // window at 4 gives pieces from 2.4 to 4, 4 to 5 and 5 to 5.6. Inner cuts
                        // fall on cell edges, so the pieces meet without a gap.
                        float to = j == b ? Mid(j) + plan.wallThickness / 2 : Edge(j + 1);
                        WallPiece(alongX, from, to, Mid(line), profile);
                        i = j + 1;
                    }
                a = b + 1;
            }
    }

    // A wall cell with no wall beside it is a pillar filling its cell.
    void Pillars() {
        for (int r = 0; r < plan.Depth(); ++r)
            for (int c = 0; c < plan.Width(); ++c)
                if (At(c, r) == LevelPlan::kWall && !LevelPlan::IsWallLike(At(c - 1, r)) &&
                    !LevelPlan::IsWallLike(At(c + 1, r)) && !LevelPlan::IsWallLike(At(c, r - 1)) &&
                    !LevelPlan::IsWallLike(At(c, r + 1)))
                    Surface(LevelSurface::Wall)
                        .boxes.push_back({{Edge(c), elevation, Edge(r)},
                                          {Edge(c + 1), elevation + plan.height, Edge(r + 1)}});
    }

    // The rectangle's last column and row are inclusive, hence the + 1: columns 1 to 2 with cells
    // of 1 span 1 to 3, or 1.08 to 2.92 with an inset of 0.08. The inset leaves the heights alone.
    LevelBox Print(const CellRect& rect, float y0, float y1, float inset = 0) const {
        return {{Edge(rect.c0) + inset, y0, Edge(rect.r0) + inset},
                {Edge(rect.c1 + 1) - inset, y1, Edge(rect.r1 + 1) - inset}};
    }

    void Slabs() {
        bool top = storey + 1 == int(plan.storeys.size());
        auto floors = MergeCells(plan.Width(), plan.Depth(), [&](int c, int r) {
            char ch = At(c, r);
            return ch != LevelPlan::kOutside && ch != LevelPlan::kPit && ch != LevelPlan::kOpenBelow;
        });
        for (auto& rect : floors)
            Surface(LevelSurface::Floor).boxes.push_back(Print(rect, elevation - plan.slab, elevation));
        // A storey's ceiling is the floor of the one above where there is one, and open over stairs.
        auto ceilings = MergeCells(plan.Width(), plan.Depth(), [&](int c, int r) {
            // An opening over stairs is not outside, so it gets no ceiling here, and the storey
            // above lays no floor in it either: the stairwell stays clear.
            return At(c, r) != LevelPlan::kOutside &&
                   (top || plan.At(storey + 1, c, r) == LevelPlan::kOutside);
        });
        float ceiling = elevation + plan.height;
        for (auto& rect : ceilings)
            Surface(LevelSurface::Ceiling).boxes.push_back(Print(rect, ceiling, ceiling + plan.slab));
    }

    void Pits() {
        // At elevation 0 with a pit 3 deep and slabs of 0.2, the bottom is at -3, the fall volume
        // spans -3 to -1.2 and the sides -3 to -0.2. The depth must exceed kFallVolumeTop for the
        // volume to have any height.
        float bottom = elevation - plan.pitDepth;
        auto pits =
            MergeCells(plan.Width(), plan.Depth(), [&](int c, int r) { return At(c, r) == LevelPlan::kPit; });
        for (auto& rect : pits) {
            Surface(LevelSurface::Floor).boxes.push_back(Print(rect, bottom - plan.slab, bottom));
            out.fallVolumes.push_back(Print(rect, bottom, elevation - kFallVolumeTop));
        }
        // The pit's sides, on every edge of a pit cell that borders something else.
        float t = plan.wallThickness;
        for (int r = 0; r < plan.Depth(); ++r)
            for (int c = 0; c < plan.Width(); ++c) {
                if (At(c, r) != LevelPlan::kPit) continue;
                auto& walls = Surface(LevelSurface::Wall).boxes;
                // The sides stand under the neighbouring cells, not inside the pit, and end at the
                // underside of the floor slab, which closes the rest.
                float y0 = bottom, y1 = elevation - plan.slab;
                if (At(c, r - 1) != LevelPlan::kPit)
                    walls.push_back({{Edge(c), y0, Edge(r) - t}, {Edge(c + 1), y1, Edge(r)}});
                if (At(c, r + 1) != LevelPlan::kPit)
                    walls.push_back({{Edge(c), y0, Edge(r + 1)}, {Edge(c + 1), y1, Edge(r + 1) + t}});
                if (At(c - 1, r) != LevelPlan::kPit)
                    walls.push_back({{Edge(c) - t, y0, Edge(r)}, {Edge(c), y1, Edge(r + 1)}});
                if (At(c + 1, r) != LevelPlan::kPit)
                    walls.push_back({{Edge(c + 1), y0, Edge(r)}, {Edge(c + 1) + t, y1, Edge(r + 1)}});
            }
    }

    void Stairs() {
        if (storey + 1 >= int(plan.storeys.size())) return;
        float rise = plan.storeys[storey + 1].elevation - elevation;
        // Each direction is merged on its own, so a rectangle never mixes flights that climb
        // different ways.
        for (char kind : {'>', '<', '^', 'v'}) {
            int dc = 0, dr = 0;
            LevelPlan::Climb(kind, dc, dr);
            auto flights =
                MergeCells(plan.Width(), plan.Depth(), [&](int c, int r) { return At(c, r) == kind; });
            for (auto& rect : flights) {
                LevelBox whole = Print(rect, elevation, elevation + rise);
                auto& stairs = Surface(LevelSurface::Stairs);
                stairs.ramps.push_back({whole, dc, dr});
                // A rise of 3 gives 16 steps of 0.1875, none above the limit. At least one step
                // keeps the divisions below from dividing by zero.
                int steps = std::max(1, int(std::ceil(rise / kStepRise)));
                bool alongX = dc != 0;
                float start = alongX ? whole.low.x : whole.low.z, end = alongX ? whole.high.x : whole.high.z;
                bool rising = dc > 0 || dr > 0;
                for (int i = 0; i < steps; ++i) {
                    // Step 0 is the lowest, so a flight climbing towards lower coordinates is
                    // measured back from its far end: between 2 and 6 with four steps, it covers 5
                    // to 6 there and 2 to 3 when rising.
                    float a = float(i) / float(steps), b = float(i + 1) / float(steps);
                    float from = rising ? start + (end - start) * a : end - (end - start) * b;
                    float to = rising ? start + (end - start) * b : end - (end - start) * a;
                    LevelBox step = whole;
                    // Each step is a block from the lower floor up to its own height, and the last
                    // one ends level with the floor above.
                    step.high.y = elevation + rise * b;
                    (alongX ? step.low.x : step.low.z) = from;
                    (alongX ? step.high.x : step.high.z) = to;
                    stairs.looks.push_back(step);
                }
            }
        }
    }

    // Every side of an opening over stairs that borders the storey's floor, but the one the flight
    // comes up through, has a parapet on the floor's side.
    void Parapets() {
        // The lowest storey has none below, and the lookups at storey - 1 would leave the plan.
        if (storey == 0) return;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        auto& walls = Surface(LevelSurface::Wall).boxes;
        for (int r = 0; r < plan.Depth(); ++r)
            for (int c = 0; c < plan.Width(); ++c) {
                if (At(c, r) != LevelPlan::kOpenBelow) continue;
                char below = plan.At(storey - 1, c, r);
                for (const auto& step : steps) {
                    char beside = At(c + step[0], r + step[1]);
                    if (beside == LevelPlan::kOpenBelow || beside == LevelPlan::kOutside ||
                        LevelPlan::IsWallLike(beside))
                        continue;
                    int dc = 0, dr = 0;
                    if (LevelPlan::IsStairs(below)) LevelPlan::Climb(below, dc, dr);
                    // The side left open lies the way the flight climbs, and only where the same
                    // stairs do not go on below; otherwise a parapet would block the way off the
                    // last step.
                    bool flightsTop = (dc != 0 || dr != 0) && dc == step[0] && dr == step[1] &&
                                      plan.At(storey - 1, c + dc, r + dr) != below;
                    if (flightsTop) continue;
                    LevelBox box = Print({c, r, c, r}, elevation, elevation + kParapetHeight);
                    // The parapet stands just across the opening's edge, on the floor beside it.
                    if (step[0] > 0) box.low.x = box.high.x, box.high.x += kParapetThickness;
                    // The near edge is copied before the box is widened, so the order counts: an
                    // opening from 3 to 4 gets a parapet from 2.85 to 3 on this side and from 4 to
                    // 4.15 on the opposite one.
                    if (step[0] < 0) box.high.x = box.low.x, box.low.x -= kParapetThickness;
                    if (step[1] > 0) box.low.z = box.high.z, box.high.z += kParapetThickness;
                    if (step[1] < 0) box.high.z = box.low.z, box.low.z -= kParapetThickness;
                    walls.push_back(box);
                }
            }
    }

    void Furniture() {
        auto& furniture = Surface(LevelSurface::Furniture);
        for (char kind : {LevelPlan::kTallFurniture, LevelPlan::kLowFurniture, LevelPlan::kTable}) {
            auto pieces =
                MergeCells(plan.Width(), plan.Depth(), [&](int c, int r) { return At(c, r) == kind; });
            for (auto& rect : pieces) {
                if (kind != LevelPlan::kTable) {
                    float tall = kind == LevelPlan::kTallFurniture ? kTallFurniture : kLowFurniture;
                    furniture.boxes.push_back(Print(rect, elevation, elevation + tall, kFurnitureInset));
                    continue;
                }
                // A table is a board on four legs to the eye, and a block to walk into.
                LevelBox block = Print(rect, elevation, elevation + kTableTop, kFurnitureInset);
                furniture.blocks.push_back(block);
                LevelBox board = block;
                board.low.y = block.high.y - kTableBoard;
                furniture.looks.push_back(board);
                // Four legs as thick as the board, flush with its corners and ending at its
                // underside, 0.72 above the floor.
                for (float x : {block.low.x, block.high.x - kTableBoard})
                    for (float z : {block.low.z, block.high.z - kTableBoard})
                        furniture.looks.push_back(
                            {{x, elevation, z}, {x + kTableBoard, board.low.y, z + kTableBoard}});
            }
        }
    }

    void Places() {
        for (int r = 0; r < plan.Depth(); ++r)
            for (int c = 0; c < plan.Width(); ++c) {
                char ch = At(c, r);
                glm::vec3 centre = plan.CellCentre(storey, c, r);
                bool wallAlongX = LevelPlan::IsWallLike(At(c - 1, r)) && LevelPlan::IsWallLike(At(c + 1, r));
                if (LevelPlan::IsPassage(ch))
                    out.passages.push_back({storey, c, r, ch, centre, wallAlongX ? 90.0f : 0.0f});
                if (LevelPlan::IsMark(ch)) out.marks.push_back({storey, c, r, ch, centre, 0});
                if (ch != LevelPlan::kWindow) continue;
                // The window's light stands on its inside, the side that is not outside the house.
                int dc = wallAlongX ? 0 : 1, dr = wallAlongX ? 1 : 0;
                // Starts with the side towards higher coordinates and turns round only if that is
                // outside, so a window between two rooms lights the one on the higher side.
                if (At(c + dc, r + dr) == LevelPlan::kOutside) dc = -dc, dr = -dr;
                glm::vec3 inside =
                    centre + glm::vec3(float(dc), 0, float(dr)) * (plan.wallThickness / 2 + 0.05f);
                inside.y = elevation + (plan.sill + plan.lintel) / 2;
                // Turns local z to point inwards: 0 for the next row, 180 for the previous one, 90
                // and -90 for the next and previous columns.
                float yaw = glm::degrees(std::atan2(float(dc), float(dr)));
                out.windows.push_back({storey, c, r, ch, inside, yaw});
            }
    }
};

}  // namespace

const char* LevelSurfaceName(LevelSurface surface) {
    // Listed in the order of the enum's values, since the value is the index. LevelScene uses
    // these names as keys of a level's "surfaces" and in object names, so changing one changes
    // what levels must write.
    static const char* names[kLevelSurfaceCount] = {"wall",   "floor",  "ceiling",
                                                    "stairs", "window", "furniture"};
    int i = int(surface);
    return i >= 0 && i < kLevelSurfaceCount ? names[i] : "unknown";
}

LevelShapes LevelShapes::Build(const LevelPlan& plan) {
    LevelShapes shapes;
    shapes.storeys.resize(plan.storeys.size());
    for (int s = 0; s < int(plan.storeys.size()); ++s) {
        Builder b{plan, shapes, s, plan.storeys[s].elevation};
        // Both directions are needed: a corner cell belongs to a run in each, and the two pieces
        // overlap there to close it.
        b.WallRuns(true);
        b.WallRuns(false);
        b.Pillars();
        b.Slabs();
        b.Pits();
        b.Stairs();
        b.Parapets();
        b.Furniture();
        b.Places();
    }
    return shapes;
}

}  // namespace engine
