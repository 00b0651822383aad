#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// A rectangle of pixels counted from the bottom-left corner of a picture, the high ends excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : long(x1 - x0) * (y1 - y0); }
    bool Contains(const PixelBox& other) const;  // an empty box lies in any
    PixelBox Intersection(const PixelBox& other) const;
    bool operator==(const PixelBox&) const = default;
};

// Where a spot light's cone can give light on a `size` picture drawn through `viewProjection`, worked
// out once a frame. Every answer errs on the large side: a pixel the cone lights never lies outside
// it, so that a surface drawn without the light outside it shows the same picture. Only what lies at
// least `nearPlane` in front of the camera is drawn, which is what bounds a cone reaching behind it.
class ConeScreenRect {
  public:
    ConeScreenRect(const RenderLight& spot, const glm::mat4& viewProjection, float nearPlane,
                   glm::ivec2 size);

    // The pixels the cone may light on what lies in the box: the pyramid around the cone out to its
    // range, cut by the box and projected. All the box covers for a light whose cone is unknown or too
    // wide to bound.
    PixelBox Lit(const Bounds& box) const;
    // The pixels what lies in the box may cover.
    PixelBox Covered(const Bounds& box) const;
    PixelBox Whole() const { return {0, 0, size_.x, size_.y}; }

  private:
    static constexpr int kSides = 8;  // of the pyramid around the cone
    // A half-space: the points p with dot(normal, p) + offset >= 0.
    struct Plane {
        glm::vec3 normal{0};
        float offset = 0;
    };
    class Bounding;  // the pixels over which points may show

    glm::mat4 viewProjection_;
    Plane inFront_;  // what may be drawn: the near plane, with room to spare
    glm::ivec2 size_;
    bool bounded_;  // a spot whose cone is narrow enough to bound
    glm::vec3 apex_{0};
    std::array<glm::vec3, kSides> rim_;      // the far end's corners
    std::array<Plane, kSides + 1> pyramid_;  // its sides and its far end
};

}  // namespace engine
