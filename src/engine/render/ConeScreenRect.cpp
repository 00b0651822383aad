#include "engine/render/ConeScreenRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace engine {

namespace {
constexpr int kSides = 8;  // of the polygons around the cone's circles
// Wider cones are not bounded: the pyramid around them reaches far to the sides for little gain.
constexpr float kWidestHalfAngle = glm::radians(75.0f);
// The cone a little wider and longer than the lit program takes it, against rounding.
constexpr float kAngleSpare = 1.002f, kRangeSpare = 1.002f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

bool PixelBox::Contains(const PixelBox& other) const {
    return other.Empty() || (other.x0 >= x0 && other.y0 >= y0 && other.x1 <= x1 && other.y1 <= y1);
}

PixelBox PixelBox::Intersection(const PixelBox& other) const {
    PixelBox both{std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1),
                  std::min(y1, other.y1)};
    return both.Empty() ? PixelBox{} : both;
}

ConeScreenRect::ConeScreenRect(const RenderLight& spot, const glm::mat4& viewProjection, float nearPlane,
                               glm::ivec2 size)
    : viewProjection_(viewProjection), cut_(std::max(nearPlane, 1e-4f) * 0.5f), size_(size) {
    // The lit program's cone: the spot's clamped angle, its light fading to nothing at its range.
    const float halfAngle = glm::radians(std::clamp(spot.spotAngle, 1.0f, 179.0f) * 0.5f) * kAngleSpare;
    bounded_ = spot.type == LightType::Spot && Finite(spot.position) && Finite(spot.direction) &&
               glm::length(spot.direction) > 0 && std::isfinite(spot.range) && halfAngle <= kWidestHalfAngle;
    if (!bounded_) return;
    apex_ = spot.position;
    axis_ = glm::normalize(spot.direction);
    side_ =
        glm::normalize(glm::cross(axis_, std::abs(axis_.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    up_ = glm::cross(side_, axis_);
    range_ = std::max(spot.range, 1e-3f) * kRangeSpare;
    tangent_ = std::tan(halfAngle);
    cosine_ = std::cos(halfAngle);
}

PixelBox ConeScreenRect::Reach(float from) const {
    if (!bounded_) return Whole();
    // A lit point `from` metres or more from the apex lies at least from * cos(half angle) along the
    // axis, and no further out than its range; polygons whose sides enclose the circles there.
    const float ends[2] = {std::clamp(from, 0.0f, range_) * cosine_, range_};
    std::array<glm::vec3, 2 * kSides> corners;
    for (int end = 0; end < 2; ++end) {
        const float radius = ends[end] * tangent_ / std::cos(glm::pi<float>() / kSides);
        for (int i = 0; i < kSides; ++i) {
            const float turn = 2 * glm::pi<float>() * float(i) / kSides;
            corners[end * kSides + i] =
                apex_ + axis_ * ends[end] + (side_ * std::cos(turn) + up_ * std::sin(turn)) * radius;
        }
    }
    return Hull(corners.data(), int(corners.size()));
}

PixelBox ConeScreenRect::Covered(const Bounds& box) const {
    if (box.Empty()) return {};
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = {i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                      i & 4 ? box.max.z : box.min.z};
    return Hull(corners.data(), int(corners.size()));
}

PixelBox ConeScreenRect::Hull(const glm::vec3* points, int count) const {
    // The hull cut at the plane in front of the camera is the hull of the points in front of it and of
    // where the lines between them cross it; projected, it lies within the box around theirs.
    std::array<glm::vec4, 16> clip;
    for (int i = 0; i < count; ++i) clip[i] = viewProjection_ * glm::vec4(points[i], 1);
    glm::vec2 low(std::numeric_limits<float>::infinity()), high(-std::numeric_limits<float>::infinity());
    bool any = false, finite = true;
    auto add = [&](const glm::vec4& c) {
        const glm::vec2 ndc = glm::vec2(c) / c.w;
        finite = finite && std::isfinite(ndc.x) && std::isfinite(ndc.y);
        low = glm::min(low, ndc), high = glm::max(high, ndc), any = true;
    };
    for (int i = 0; i < count; ++i) {
        if (clip[i].w >= cut_) add(clip[i]);
        for (int j = i + 1; j < count; ++j)
            if ((clip[i].w < cut_) != (clip[j].w < cut_))
                add(glm::mix(clip[i], clip[j], (cut_ - clip[i].w) / (clip[j].w - clip[i].w)));
    }
    if (!finite) return Whole();
    if (!any) return {};
    // A pixel is drawn where its centre lies: one pixel to spare on each side.
    auto pixel = [](float ndc, int extent) {
        return (std::clamp(ndc, -2.0f, 2.0f) * 0.5f + 0.5f) * float(extent);
    };
    const PixelBox box{int(std::floor(pixel(low.x, size_.x))) - 1, int(std::floor(pixel(low.y, size_.y))) - 1,
                       int(std::ceil(pixel(high.x, size_.x))) + 1,
                       int(std::ceil(pixel(high.y, size_.y))) + 1};
    return box.Intersection(Whole());
}

}  // namespace engine
