#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

// A rectangle of pixels counted from the bottom-left corner of a picture, the high ends excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

// The part of a `size` picture drawn through `viewProjection` outside which a spot light gives no
// light to what the camera sees (anything at least `nearPlane` in front of it) lying at least `from`
// metres from the light: the cut pyramid around the spot's cone from there out to its range, cut again
// at the near plane and projected, with a pixel to spare. The whole picture when the light is no spot;
// empty when the pyramid lies wholly behind the camera.
PixelBox SpotScreenRect(const RenderLight& spot, const glm::mat4& viewProjection, float nearPlane,
                        glm::ivec2 size, float from = 0);

}  // namespace engine
