#include "engine/render/SpotScreenRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

namespace engine {

namespace {
constexpr int kSides = 8;  // of the polygon around the cone's end circle
}

PixelBox SpotScreenRect(const RenderLight& spot, const glm::mat4& viewProjection, float nearPlane,
                        glm::ivec2 size, float from) {
    const PixelBox whole{0, 0, size.x, size.y};
    if (spot.type != LightType::Spot || glm::length(spot.direction) <= 0 || !(spot.range > 0)) return whole;
    // The cone as the lit program takes it, out to its range, where its light has faded to nothing. A
    // point of it `from` metres from the light lies at least from * cos(half angle) along its axis.
    const float halfAngle = glm::radians(std::clamp(spot.spotAngle, 1.0f, 179.0f) * 0.5f);
    const glm::vec3 axis = glm::normalize(spot.direction);
    const glm::vec3 side =
        glm::normalize(glm::cross(axis, std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 up = glm::cross(side, axis);
    const float ends[2] = {std::clamp(from, 0.0f, spot.range) * std::cos(halfAngle), spot.range};
    // Two polygons whose corners lie out far enough for their sides to enclose the circles.
    std::array<glm::vec4, 2 * kSides> corners;  // in clip space: the near end's, then the far end's
    for (int end = 0; end < 2; ++end) {
        const float radius = ends[end] * std::tan(halfAngle) / std::cos(glm::pi<float>() / kSides);
        for (int i = 0; i < kSides; ++i) {
            float turn = 2 * glm::pi<float>() * float(i) / kSides;
            glm::vec3 p =
                spot.position + axis * ends[end] + (side * std::cos(turn) + up * std::sin(turn)) * radius;
            corners[end * kSides + i] = viewProjection * glm::vec4(p, 1);
        }
    }

    // The corners in front of the near plane, and where the edges cross it.
    const float cut = nearPlane * 0.5f;  // w is the depth in front of the camera
    glm::vec2 low(1e30f), high(-1e30f);
    bool any = false;
    auto add = [&](const glm::vec4& c) {
        glm::vec2 ndc = glm::vec2(c) / c.w;
        low = glm::min(low, ndc), high = glm::max(high, ndc), any = true;
    };
    auto edge = [&](const glm::vec4& a, const glm::vec4& b) {
        if ((a.w < cut) != (b.w < cut)) add(glm::mix(a, b, (cut - a.w) / (b.w - a.w)));
    };
    for (int i = 0; i < kSides; ++i) {
        const glm::vec4 &nearCorner = corners[i], &farCorner = corners[kSides + i];
        for (const glm::vec4* c : {&nearCorner, &farCorner})
            if (c->w >= cut) add(*c);
        edge(nearCorner, farCorner);
        edge(nearCorner, corners[(i + 1) % kSides]);
        edge(farCorner, corners[kSides + (i + 1) % kSides]);
    }
    if (!any) return {};

    auto pixel = [](float ndc, int extent) {
        return (std::clamp(ndc, -2.0f, 2.0f) * 0.5f + 0.5f) * float(extent);
    };
    PixelBox box{int(std::floor(pixel(low.x, size.x))) - 1, int(std::floor(pixel(low.y, size.y))) - 1,
                 int(std::ceil(pixel(high.x, size.x))) + 1, int(std::ceil(pixel(high.y, size.y))) + 1};
    box.x0 = std::max(box.x0, 0), box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, size.x), box.y1 = std::min(box.y1, size.y);
    return box.Empty() ? PixelBox{} : box;
}

}  // namespace engine
