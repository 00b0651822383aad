#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// A rectangle of pixels counted from the bottom-left corner of a picture, the high ends excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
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

    // The pixels a surface lying at least `from` metres from the light may be lit on: the cut
    // pyramid around the cone from there out to its range, projected. The whole picture for a light
    // whose cone is unknown or too wide to bound; empty when the pyramid lies wholly behind the camera.
    PixelBox Reach(float from = 0) const;
    // The pixels what lies in the box may cover.
    PixelBox Covered(const Bounds& box) const;
    PixelBox Whole() const { return {0, 0, size_.x, size_.y}; }

  private:
    // The pixels over which the convex hull of the points may show.
    PixelBox Hull(const glm::vec3* points, int count) const;

    glm::mat4 viewProjection_;
    float cut_;  // clip w below which nothing is drawn: the near plane, with room to spare
    glm::ivec2 size_;
    bool bounded_;  // a spot whose cone is narrow enough to bound
    glm::vec3 apex_{0}, axis_{0, 0, -1}, side_{1, 0, 0}, up_{0, 1, 0};
    float range_ = 0, tangent_ = 0, cosine_ = 1;
};

}  // namespace engine
