#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/nav/NavMesh.h"

using engine::NavGeometry;

namespace {
// A floor 20 x 20 (its top at y = 0) split by a wall along x = 0 with a gap at its north end, and two
// platforms 1 high: one up a ramp of 25 degrees, one up a ramp of 55.
NavGeometry Room() {
    NavGeometry g;
    g.AddBox({0, -0.5f, 0}, {10, 0, 0}, {0, 0.5f, 0}, {0, 0, 10});
    g.AddBox({0, 1.5f, -2}, {0.2f, 0, 0}, {0, 1.5f, 0}, {0, 0, 8});  // the wall, z from -10 to 6
    auto ramp = [&](float x, float degrees) {
        float run = 1 / std::tan(glm::radians(degrees));
        float length = std::sqrt(run * run + 1);
        float a = glm::radians(degrees);
        glm::vec3 along(0, std::sin(a), std::cos(a));
        glm::vec3 across(0, std::cos(a), -std::sin(a));
        g.AddBox(glm::vec3(x, 0.5f, -8 + run / 2) - across * 0.1f, {1, 0, 0}, across * 0.1f,
                 along * (length / 2));
        g.AddBox({x, 0.5f, -8 + run + 1.5f}, {1, 0, 0}, {0, 0.5f, 0}, {0, 0, 1.5f});  // the platform
    };
    ramp(5, 25);
    ramp(-5, 55);
    return g;
}

engine::NavAgent Player() {
    return {0.4f, 2, 0.3f, 45, 0.1f, 0.05f};
}
}  // namespace

TEST(NavMesh, TheWayGoesAroundTheWallThroughItsGap) {
    std::string error;
    auto mesh = engine::BuildNavMesh(Room(), Player(), error);
    ASSERT_TRUE(mesh) << error;
    std::vector<glm::vec3> corners;
    ASSERT_TRUE(mesh->FindPath({-3, 0, 0}, {3, 0, 0}, 0, corners));
    float furthestNorth = -100;
    for (const glm::vec3& c : corners) furthestNorth = std::max(furthestNorth, c.z);
    EXPECT_GT(furthestNorth, 6) << "the way must pass the end of the wall";
    EXPECT_LT(glm::distance(corners.back(), glm::vec3(3, 0, 0)), 0.2f);
}

TEST(NavMesh, WayLengthsGoAroundTheWallAndNeverUpTheSteepRamp) {
    std::string error;
    auto mesh = engine::BuildNavMesh(Room(), Player(), error);
    ASSERT_TRUE(mesh) << error;
    glm::vec3 steepTop(-5, 1, -8 + 1 / std::tan(glm::radians(55.0f)) + 1.5f);
    std::vector<float> lengths = mesh->WayLengths({-3, 0, 0}, {{-3, 0, 4}, {3, 0, 0}, steepTop}, 0);
    ASSERT_EQ(lengths.size(), 3u);
    EXPECT_NEAR(lengths[0], 4, 1.5f);
    // Round the north end of the wall: at least the straight way there and back, 13.7, and measured
    // between the middles of polygon edges, not much more.
    EXPECT_GT(lengths[1], 13.5f);
    EXPECT_LT(lengths[1], 1.5f * 13.7f);
    EXPECT_TRUE(std::isinf(lengths[2]));
}

TEST(NavMesh, AGentleRampLeadsUpAndASteepOneDoesNot) {
    std::string error;
    auto mesh = engine::BuildNavMesh(Room(), Player(), error);
    ASSERT_TRUE(mesh) << error;
    std::vector<glm::vec3> corners;
    glm::vec3 gentleTop(5, 1, -8 + 1 / std::tan(glm::radians(25.0f)) + 1.5f);
    EXPECT_TRUE(mesh->FindPath({5, 0, 5}, gentleTop, 0, corners));
    EXPECT_NEAR(corners.back().y, 1, 0.15f);
    glm::vec3 steepTop(-5, 1, -8 + 1 / std::tan(glm::radians(55.0f)) + 1.5f);
    EXPECT_FALSE(mesh->FindPath({-5, 0, 5}, steepTop, 0, corners));
}

TEST(NavMesh, MarkedGroundIsKeptOutOfWhenAsked) {
    NavGeometry room = Room();
    constexpr std::uint16_t kDoor = 2;
    room.marks.push_back({{-1, -0.5f, 6}, {1, 1, 10}, kDoor});  // the gap in the wall
    std::string error;
    auto mesh = engine::BuildNavMesh(room, Player(), error);
    ASSERT_TRUE(mesh) << error;
    std::vector<glm::vec3> corners;
    EXPECT_TRUE(mesh->FindPath({-3, 0, 0}, {3, 0, 0}, 0, corners));
    EXPECT_EQ(mesh->FlagsAt({0, 0, 8}), kDoor);
    EXPECT_FALSE(mesh->FindPath({-3, 0, 0}, {3, 0, 0}, kDoor, corners));
}

TEST(NavMesh, NothingToStandOnIsSaid) {
    std::string error;
    EXPECT_FALSE(engine::BuildNavMesh(NavGeometry{}, Player(), error));
    EXPECT_FALSE(error.empty());
    NavGeometry ledge;  // narrower than the body
    ledge.AddBox({0, -0.5f, 0}, {0.2f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.2f});
    EXPECT_FALSE(engine::BuildNavMesh(ledge, Player(), error));
}
