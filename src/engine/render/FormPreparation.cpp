/*
 * Works out three separate figures, keeping no state between calls: the most lights that may reach
 * one drawn piece, how opaquely the UI covers the whole screen, and how many of the remaining
 * forms to prepare in this frame.
 */
#include "engine/render/FormPreparation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {

namespace {
// A box across more cells than this, or this far out (bad data), is counted whole rather than cut.
constexpr int kMostCellsAcross = 256;
constexpr float kFarthestCell = 1e6f;

}  // namespace

int MostLightsOnOneDrawable(const std::vector<RenderLight>& lights, const std::vector<Bounds>& boxes,
                            float cellSize) {
    // Lights that are not fixed count as reaching every box, wherever they stand now.
    const int moving =
        int(std::count_if(lights.begin(), lights.end(), [](const RenderLight& l) { return !l.fixed; }));
    int most = 0;
    auto count = [&](const Bounds& box) {
        int reaching = moving;
        for (const RenderLight& light : lights)
            if (light.fixed && LightReaches(light, box)) ++reaching;
        most = std::max(most, reaching);
    };
    // The pieces of each cell, of whatever material, lie within the box around all it holds.
    std::map<std::pair<int, int>, Bounds> cells;
    for (const Bounds& box : boxes) {
        if (box.Empty() || !IsFinite(box.min) || !IsFinite(box.max)) continue;
        const glm::vec3 size = box.max - box.min;
        // These limits also bound the loop over cells and keep the cell numbers within int.
        if (size.x >= kMostCellsAcross * cellSize || size.z >= kMostCellsAcross * cellSize ||
            std::max(std::abs(box.min.x), std::abs(box.min.z)) >= kFarthestCell * cellSize) {
            count(box);
            continue;
        }
        if (size.x <= cellSize && size.z <= cellSize) count(box);  // it may be drawn whole while it moves
        // Cells form a grid over X and Z, with no division in height. With cells of 10, a box from
        // 3 to 27 along X falls in cells 0, 1 and 2 as 3 to 10, 10 to 20 and 20 to 27.
        const int lowX = int(std::floor(box.min.x / cellSize)), highX = int(std::floor(box.max.x / cellSize));
        const int lowZ = int(std::floor(box.min.z / cellSize)), highZ = int(std::floor(box.max.z / cellSize));
        for (int x = lowX; x <= highX; ++x)
            for (int z = lowZ; z <= highZ; ++z) {
                Bounds& cell = cells[{x, z}];
                cell.Add(glm::max(box.min, glm::vec3(float(x) * cellSize, box.min.y, float(z) * cellSize)));
                cell.Add(glm::min(box.max,
                                  glm::vec3(float(x + 1) * cellSize, box.max.y, float(z + 1) * cellSize)));
            }
    }
    // Only now is each cell's box final, as any box above may have widened it.
    for (const auto& [where, box] : cells) count(box);
    return std::min(most, RenderFrame::kMaxLights);
}

float WorldCover(const std::vector<RenderUILayer>& ui, glm::ivec2 screen) {
    float cover = 0;
    for (const RenderUILayer& layer : ui)
        for (const UIElement& e : layer.elements) {
            const PixelRect& r = e.rect;
            // A rectangle that leaves even part of the screen open adds nothing. Layers are not
            // summed: two at half opacity give 0.5.
            if (e.kind == UIElementKind::Rectangle && r.x <= 0 && r.y <= 0 &&
                r.x + r.width >= float(screen.x) && r.y + r.height >= float(screen.y))
                cover = std::max(cover, std::clamp(e.colour.a, 0.0f, 1.0f) * std::clamp(e.alpha, 0.0f, 1.0f));
        }
    return cover;
}

int FormsToPrepareNow(int left, float cover, float lastCover, int fewest) {
    // Written as a negation so that a NaN cover also counts as uncovered and everything left is
    // prepared at once.
    if (!(cover >= kCoveringOpacity)) return left;
    int now = fewest;
    const float pace = lastCover - cover;
    if (lastCover >= 0 && pace > 0) {
        // This frame and those still covered after it.
        const float frames = 1 + std::floor((cover - kCoveringOpacity) / pace);
        now = std::max(now, int(std::ceil(float(left) / std::min(frames, float(left)))));
    }
    return std::min(now, left);
}

}  // namespace engine
