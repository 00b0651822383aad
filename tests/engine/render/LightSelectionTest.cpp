/*
 * Checks which light indices SelectLights writes for a viewpoint and a limit, and in what order.
 * Results are indices into the input vector, so the order in which a test pushes its lights is
 * part of what it expects.
 */
#include <gtest/gtest.h>

#include "engine/render/LightSelection.h"

using namespace engine;

namespace {
RenderLight Point(glm::vec3 position, float intensity, float range = 5) {
    RenderLight light;
    light.type = LightType::Point;
    light.position = position;
    light.intensity = intensity;
    light.range = range;
    return light;
}
}  // namespace

TEST(LightSelection, KeepsTheMostRelevantWithinTheLimit) {
    std::vector<RenderLight> lights;
    // These take indices 0 to 11 at x = 0 to 110; the directional light then becomes 12 and the
    // disabled one 13.
    for (int i = 0; i < 12; ++i) lights.push_back(Point({float(i) * 10, 0, 0}, 1));  // ever further away
    RenderLight sun;
    sun.type = LightType::Directional;
    sun.intensity = 0.1f;
    lights.push_back(sun);
    RenderLight off = Point({0, 0, 0}, 100);
    off.enabled = false;
    lights.push_back(off);

    std::vector<int> chosen;
    SelectLights(lights, {0, 0, 0}, 8, chosen);
    ASSERT_EQ(chosen.size(), 8u);
    EXPECT_EQ(chosen[0], 12) << "a directional light lights everything in view";
    for (int i = 1; i < 8; ++i) EXPECT_EQ(chosen[i], i - 1) << "then the nearest";
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), 13), 0) << "a light switched off is never chosen";
}

TEST(LightSelection, StrongerLightWinsAtTheSameDistanceAndDarkOnesAreLeftOut) {
    std::vector<RenderLight> lights = {Point({20, 0, 0}, 1), Point({-20, 0, 0}, 3), Point({0, 0, 0}, 0)};
    std::vector<int> chosen;
    SelectLights(lights, {0, 0, 0}, 8, chosen);
    EXPECT_EQ(chosen, (std::vector<int>{1, 0}));
    // The vector still holds two indices from the call above, so a limit of 0 has to empty it as
    // well.
    SelectLights(lights, {0, 0, 0}, 0, chosen);
    EXPECT_TRUE(chosen.empty());
}
