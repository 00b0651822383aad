/*
 * Checks the box arithmetic that decides what gets drawn and lit: boxes against a camera's
 * frustum, a box after a transform, its squared distance to a point, and a light's reach. Fog is
 * checked by putting the returned distance back into the fog formula. The cases sit just to either
 * side of a limit, so a small change of size or range can flip them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Bounds.h"

using namespace engine;

namespace {
Bounds Around(glm::vec3 centre, float half) {
    return {centre - glm::vec3(half), centre + glm::vec3(half)};
}
}  // namespace

TEST(Bounds, TheCameraVolumeKeepsWhatItCanSeeAndDropsTheRest) {
    // At the origin looking down -Z, 90 degrees across, seeing 0.1 to 50 m.
    glm::mat4 viewProjection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 50.0f) *
                               glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    Frustum seen(viewProjection);
    // Five metres ahead a 90 degree view is 5 m wide to each side. The box at x = 5.5 starts at
    // 4.5 and is kept; the one at x = 9 starts at 8 and is dropped. The last box spans 49.5 to
    // 51.5 m, across the far plane.
    struct Case {
        glm::vec3 centre;
        bool visible;
    } cases[] = {{{0, 0, -5}, true},   {{0, 0, 5}, false},   {{9, 0, -5}, false},   {{5.5f, 0, -5}, true},
                 {{0, -9, -5}, false}, {{0, 0, -60}, false}, {{0, 0, -50.5f}, true}};
    for (const Case& c : cases) EXPECT_EQ(seen.MayContain(Around(c.centre, 1)), c.visible) << c.centre.x;

    Bounds unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
    Bounds turned = unit.Transformed(
        glm::rotate(glm::translate(glm::mat4(1), {10, 0, 0}), glm::radians(45.0f), glm::vec3(0, 1, 0)));
    // The turned box is boxed again along the axes: its half width grows to 0.5 * (cos 45 + sin
    // 45) = 0.707, the root of 0.5.
    EXPECT_NEAR(turned.max.x, 10 + std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(turned.min.y, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(turned.SquaredDistanceTo({10, 0, 0}), 0);
    EXPECT_NEAR(unit.SquaredDistanceTo({3.5f, 0, 0}), 9, 1e-5f);
}

TEST(Bounds, ALightReachesOnlyBoxesWithinItsRangeAndCone) {
    RenderLight lamp;
    lamp.type = LightType::Point;
    lamp.position = {0, 3, 0};
    lamp.range = 5;
    EXPECT_TRUE(LightReaches(lamp, Around({0, 0, 0}, 1)));
    EXPECT_TRUE(LightReaches(lamp, Around({5.5f, 3, 0}, 1))) << "the near side is within reach";
    EXPECT_FALSE(LightReaches(lamp, Around({7, 3, 0}, 1)));

    RenderLight torch = lamp;
    torch.type = LightType::Spot;
    torch.direction = {0, 0, -1};
    torch.spotAngle = 40;
    torch.range = 20;
    EXPECT_TRUE(LightReaches(torch, Around({0, 3, -10}, 0.5f)));
    // The spot angle is the full one, so 20 degrees to a side gives a radius of 3.64 m at 10 m;
    // this box begins at x = 3.4, the next at 5.5.
    EXPECT_TRUE(LightReaches(torch, Around({3.9f, 3, -10}, 0.5f))) << "the cone's edge passes through";
    EXPECT_FALSE(LightReaches(torch, Around({6, 3, -10}, 0.5f)));
    EXPECT_FALSE(LightReaches(torch, Around({0, 3, 5}, 0.5f))) << "behind it";

    RenderLight sun;
    sun.type = LightType::Directional;
    EXPECT_TRUE(LightReaches(sun, Around({1000, 0, 0}, 1)));
}

TEST(Bounds, TheFogEndsWhereItLeavesUnderAThousandthOfTheSurface) {
    EXPECT_TRUE(std::isinf(FogEnd({FogMode::Off, {}, 0, 10, 0.1f})));
    EXPECT_FLOAT_EQ(FogEnd({FogMode::Linear, {}, 6, 24, 0}), 24);
    float exponential = FogEnd({FogMode::Exponential, {}, 0, 0, 0.1f});
    // Density 0.1 gives ln(1000) / 0.1, about 69 m; the squared mode gives about 26 m.
    EXPECT_NEAR(std::exp(-0.1f * exponential), 0.001f, 1e-5f);
    float squared = FogEnd({FogMode::ExponentialSquared, {}, 0, 0, 0.1f});
    EXPECT_NEAR(std::exp(-std::pow(0.1f * squared, 2.0f)), 0.001f, 1e-5f);
    EXPECT_TRUE(std::isinf(FogEnd({FogMode::Exponential, {}, 0, 0, 0})));
}
