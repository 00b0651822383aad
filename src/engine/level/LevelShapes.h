#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/level/LevelPlan.h"

namespace engine {

// The kinds of surface a level is built of; each storey draws each kind as one mesh in one material
// and collides with it as one shape.
enum class LevelSurface { Wall, Floor, Ceiling, Stairs, Window, Furniture };
constexpr int kLevelSurfaceCount = 6;
const char* LevelSurfaceName(LevelSurface surface);  // "wall", "floor", ...

// An axis-aligned box in world metres.
struct LevelBox {
    glm::vec3 low{0}, high{0};
};

// A slope over a box's floor print, rising from low.y at one end to high.y at the other, towards
// (dColumn, dRow).
struct LevelRamp {
    LevelBox box;
    int dColumn = 0, dRow = 0;
};

struct SurfaceShapes {
    std::vector<LevelBox> boxes;   // seen and solid
    std::vector<LevelBox> looks;   // seen only (the steps drawn over a ramp, a table's legs)
    std::vector<LevelBox> blocks;  // solid only (the whole of a table)
    std::vector<LevelRamp> ramps;  // solid only
    bool Empty() const { return boxes.empty() && looks.empty() && blocks.empty() && ramps.empty(); }
};

// A cell of the plan with what stands in it, in world metres at its storey's floor.
struct PlanPlace {
    int storey = 0, column = 0, row = 0;
    char what = ' ';
    glm::vec3 position{0};
    float yaw = 0;  // degrees: a doorway's turns +Z along its wall; a window's turns +Z into the house
};

// What a plan is built into: the merged boxes of every surface of every storey, the volumes of the
// pits, and the places where the level's pieces go.
struct LevelShapes {
    std::vector<std::array<SurfaceShapes, kLevelSurfaceCount>> storeys;
    std::vector<LevelBox> fallVolumes;
    std::vector<PlanPlace> passages;  // every doorway
    std::vector<PlanPlace> windows;   // the window, its position the inside face at mid-height
    std::vector<PlanPlace> marks;     // every mark cell, storey by storey, row by row

    static LevelShapes Build(const LevelPlan& plan);
};

}  // namespace engine
