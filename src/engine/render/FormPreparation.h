#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/StillGeometry.h"

namespace engine {

// What readying the lit program's forms behind a scene's fade needs to know of a frame.

// The most lights that can reach one drawable of the frame's world at once, wherever the camera turns,
// at most RenderFrame::kMaxLights. `boxes` are the world boxes of its shapes: each is joined to the
// still geometry in time, cut along its cells, and one no larger than a cell may also be drawn whole
// while it moves. Each piece is reached by the fixed lights whose range and cone reach it, and by
// every light that may move.
int MostLightsOnOneDrawable(const std::vector<RenderLight>& lights, const std::vector<Bounds>& boxes,
                            float cellSize = kStillCellSize);

// How much of the world the interface hides: the opacity of the most opaque rectangle over the whole
// screen, 0 when none covers it.
float WorldCover(const std::vector<RenderUILayer>& ui, glm::ivec2 screen);

// The world is covered while its cover is at least this opaque: the black of a fade before it has half
// cleared.
inline constexpr float kCoveringOpacity = 0.5f;

// How many of the `left` forms to make ready on a frame whose cover is `cover`, `lastCover` on the
// frame before (negative when there was none): all of them once the world shows; while it is covered
// at least `fewest`, and enough to spread them over the frames the cover lasts at the pace it clears.
int FormsToPrepareNow(int left, float cover, float lastCover, int fewest);

}  // namespace engine
