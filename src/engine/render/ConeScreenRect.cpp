#include "engine/render/ConeScreenRect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

namespace engine {

namespace {
// Wider cones are not bounded: the pyramid around them reaches far to the sides for little gain.
constexpr float kWidestHalfAngle = glm::radians(75.0f);
// The cone a little wider and longer than the lit program takes it, against rounding.
constexpr float kAngleSpare = 1.002f, kRangeSpare = 1.002f;
// How far outside a plane a point still counts as on it, in metres.
constexpr float kOnPlane = 1e-4f;

// A convex polygon, cut down plane by plane.
struct Polygon {
    std::array<glm::vec3, 32> corners;
    int count = 0;
};
}  // namespace

bool PixelBox::Contains(const PixelBox& other) const {
    return other.Empty() || (other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1);
}

PixelBox PixelBox::Intersection(const PixelBox& other) const {
    PixelBox both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                  std::min(y1, other.y1)};
    return both.Empty() ? PixelBox{} : both;
}

// The corners of the pieces of faces that lie within given half-spaces, projected: the faces of a
// convex solid cut by another's half-spaces bound where the two overlap.
class ConeScreenRect::Bounding {
  public:
    explicit Bounding(const ConeScreenRect& cone) : cone_(cone) {}

    template <std::size_t N>
    void AddFace(std::initializer_list<glm::vec3> face, const std::array<Plane, N>& planes) {
        Polygon polygon;
        for (const glm::vec3& corner : face) polygon.corners[polygon.count++] = corner;
        for (const Plane& plane : planes) Cut(polygon, plane);
        Cut(polygon, cone_.inFront_);
        for (int i = 0; i < polygon.count; ++i) Add(polygon.corners[i]);
    }

    template <std::size_t N>
    void AddBox(const Bounds& box, const std::array<Plane, N>& planes) {
        for (int axis = 0; axis < 3; ++axis) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (float at : {box.min[axis], box.max[axis]}) {
                glm::vec3 corner[4];
                for (int i = 0; i < 4; ++i) {
                    corner[i][axis] = at;
                    corner[i][u] = (i == 1 || i == 2) ? box.max[u] : box.min[u];
                    corner[i][v] = i >= 2 ? box.max[v] : box.min[v];
                }
                AddFace({corner[0], corner[1], corner[2], corner[3]}, planes);
            }
        }
    }

    // A pixel is drawn where its centre lies: one pixel to spare on each side.
    PixelBox Pixels() const {
        if (!finite_) return cone_.Whole();
        if (low_.x > high_.x) return {};
        auto pixel = [](float ndc, int extent) {
            return (std::clamp(ndc, -2.0f, 2.0f) * 0.5f + 0.5f) * float(extent);
        };
        const glm::ivec2 size = cone_.size_;
        const PixelBox box{
            int(std::floor(pixel(low_.x, size.x))) - 1, int(std::floor(pixel(low_.y, size.y))) - 1,
            int(std::ceil(pixel(high_.x, size.x))) + 1, int(std::ceil(pixel(high_.y, size.y))) + 1};
        return box.Intersection(cone_.Whole());
    }

  private:
    static void Cut(Polygon& polygon, const Plane& plane) {
        if (polygon.count == 0) return;
        Polygon kept;
        for (int i = 0; i < polygon.count; ++i) {
            const glm::vec3 &a = polygon.corners[i], &b = polygon.corners[(i + 1) % polygon.count];
            const float da = glm::dot(plane.normal, a) + plane.offset,
                        db = glm::dot(plane.normal, b) + plane.offset;
            if (da >= -kOnPlane && kept.count < int(kept.corners.size())) kept.corners[kept.count++] = a;
            if ((da < -kOnPlane && db > kOnPlane) || (da > kOnPlane && db < -kOnPlane))
                if (kept.count < int(kept.corners.size()))
                    kept.corners[kept.count++] = glm::mix(a, b, da / (da - db));
        }
        polygon = kept;
    }

    void Add(const glm::vec3& point) {
        const glm::vec4 clip = cone_.viewProjection_ * glm::vec4(point, 1);
        const glm::vec2 ndc = glm::vec2(clip) / std::max(clip.w, 1e-6f);
        finite_ = finite_ && std::isfinite(ndc.x) && std::isfinite(ndc.y);
        low_ = glm::min(low_, ndc), high_ = glm::max(high_, ndc);
    }

    const ConeScreenRect& cone_;
    glm::vec2 low_{std::numeric_limits<float>::infinity()}, high_{-std::numeric_limits<float>::infinity()};
    bool finite_ = true;
};

ConeScreenRect::ConeScreenRect(const RenderLight& spot, const glm::mat4& viewProjection, float nearPlane,
                               glm::ivec2 size)
    : viewProjection_(viewProjection), size_(size) {
    // Clip w is the depth in front of the camera; half the near plane leaves room to spare.
    const glm::vec4 depth = glm::row(viewProjection, 3);
    inFront_ = {glm::vec3(depth), depth.w - std::max(nearPlane, 1e-4f) * 0.5f};
    // The lit program's cone: the spot's clamped angle, its light fading to nothing at its range.
    const float halfAngle = glm::radians(std::clamp(spot.spotAngle, 1.0f, 179.0f) * 0.5f) * kAngleSpare;
    bounded_ = spot.type == LightType::Spot && IsFinite(spot.position) && IsFinite(spot.direction) &&
               glm::length(spot.direction) > 0 && std::isfinite(spot.range) && halfAngle <= kWidestHalfAngle;
    if (!bounded_) return;
    // A lit point lies no further than the range along the axis: the pyramid from the apex to a
    // polygon whose sides enclose the cone's circle there holds them all.
    apex_ = spot.position;
    const glm::vec3 axis = glm::normalize(spot.direction);
    const glm::vec3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 up = glm::cross(side, axis);
    const float range = std::max(spot.range, 1e-3f) * kRangeSpare;
    const float radius = range * std::tan(halfAngle) / std::cos(glm::pi<float>() / kSides);
    for (int i = 0; i < kSides; ++i) {
        const float turn = 2 * glm::pi<float>() * float(i) / kSides;
        rim_[i] = apex_ + axis * range + (side * std::cos(turn) + up * std::sin(turn)) * radius;
    }
    const glm::vec3 middle = apex_ + axis * range * 0.5f;
    for (int i = 0; i < kSides; ++i) {
        glm::vec3 normal = glm::normalize(glm::cross(rim_[i] - apex_, rim_[(i + 1) % kSides] - apex_));
        if (glm::dot(normal, middle - apex_) < 0) normal = -normal;
        pyramid_[i] = {normal, -glm::dot(normal, apex_)};
    }
    pyramid_[kSides] = {-axis, glm::dot(axis, apex_) + range};
}

PixelBox ConeScreenRect::Lit(const Bounds& box) const {
    if (!bounded_) return Covered(box);
    if (box.Empty()) return {};
    const std::array<Plane, 6> inBox = {{{{1, 0, 0}, -box.min.x},
                                         {{-1, 0, 0}, box.max.x},
                                         {{0, 1, 0}, -box.min.y},
                                         {{0, -1, 0}, box.max.y},
                                         {{0, 0, 1}, -box.min.z},
                                         {{0, 0, -1}, box.max.z}}};
    Bounding bounding(*this);
    // The box's faces within the pyramid, and the pyramid's within the box.
    bounding.AddBox(box, pyramid_);
    for (int i = 0; i < kSides; ++i) bounding.AddFace({apex_, rim_[i], rim_[(i + 1) % kSides]}, inBox);
    bounding.AddFace({rim_[0], rim_[1], rim_[2], rim_[3], rim_[4], rim_[5], rim_[6], rim_[7]}, inBox);
    return bounding.Pixels();
}

PixelBox ConeScreenRect::Covered(const Bounds& box) const {
    if (box.Empty()) return {};
    Bounding bounding(*this);
    bounding.AddBox(box, std::array<Plane, 0>{});
    return bounding.Pixels();
}

}  // namespace engine
