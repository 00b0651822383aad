/*
 * Places a camera at a known spot in a small world and checks its projection both ways: world
 * points to screen and viewport, and screen points back to rays and world points. It also checks
 * which camera counts as the main one as tags, enabled flags and active objects change. The
 * expected pixels all rest on the 1280 by 720 screen set in the fixture, whose centre is (640,
 * 360).
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
// A headless screen and a player's camera at eye height, four metres back, looking along +Z.
struct CameraFixture : ::testing::Test {
    // Built anew for each test, so a tag or a disabled camera from one test does not reach the
    // next. The two pointers below are what this world handed out; the fixture does not delete
    // them.
    World world;
    SceneObject* eye = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        eye = world.CreateObject("Eye");
        eye->SetPosition({0, 1.6f, -4});
        camera = eye->AddComponent<Camera>();
    }
};
}  // namespace

TEST_F(CameraFixture, WorldPointsLandWhereAPlayerWouldSeeThem) {
    struct Case {
        const char* what;
        glm::vec3 world;
        int side, height;  // -1 left of / below the centre, 0 on it, 1 right of / above it
        float depth;
    } cases[] = {
        {"straight ahead", {0, 1.6f, 6}, 0, 0, 10},   {"to the right (+X)", {3, 1.6f, 6}, 1, 0, 10},
        {"to the left", {-3, 1.6f, 6}, -1, 0, 10},    {"above", {0, 4, 6}, 0, 1, 10},
        {"below, on the floor", {0, 0, 2}, 0, -1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glm::vec3 p = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.z, c.depth, 1e-4);
        if (c.side == 0) {
            EXPECT_NEAR(p.x, 640, 1e-2);
        } else {
            // Multiplying by the expected sign lets one comparison serve both sides: a point on
            // the left has a negative offset, which times -1 must still exceed 50 pixels.
            EXPECT_GT((p.x - 640) * c.side, 50);
        }
        if (c.height == 0) {
            EXPECT_NEAR(p.y, 360, 1e-2);
        } else {
            EXPECT_GT((p.y - 360) * c.height, 50) << "screen points have y up";
        }
    }
    EXPECT_LT(camera->WorldToScreenPoint({0, 1.6f, -10}).z, 0) << "behind the camera";

    // The top edge of the view is half the vertical field of view above the axis.
    camera->fieldOfView = 40;
    // The point is 10 m ahead (from z = -4 to 6) and raised by 10 * tan(20), half of the 40 degree
    // view, so it falls on the top edge: y = 720 on the screen and 1 in the viewport.
    glm::vec3 top = camera->WorldToScreenPoint({0, 1.6f + 10 * std::tan(glm::radians(20.0f)), 6});
    EXPECT_NEAR(top.y, 720, 0.05);
    glm::vec3 viewport = camera->WorldToViewportPoint({0, 1.6f + 10 * std::tan(glm::radians(20.0f)), 6});
    EXPECT_NEAR(viewport.x, 0.5f, 1e-4);
    EXPECT_NEAR(viewport.y, 1, 1e-4);
}

TEST_F(CameraFixture, ATurnedCameraSeesAlongItsOwnForwardAndRight) {
    eye->SetEulerAngles({0, 90, 0});  // a quarter turn right: looking along +X, its right is -Z
    glm::vec3 ahead = camera->WorldToScreenPoint(eye->Position() + glm::vec3(5, 0, 0));
    EXPECT_NEAR(ahead.x, 640, 1e-2);
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    EXPECT_GT(camera->WorldToScreenPoint(eye->Position() + glm::vec3(5, 0, -2)).x, 700);
    eye->SetEulerAngles({20, 0, 0});  // pitched down
    // Settles the sign of the pitch first. If a positive angle looked up instead, the level point
    // below would be expected on the wrong side of the centre.
    ASSERT_LT(eye->Forward().y, 0);
    EXPECT_NEAR(camera->WorldToScreenPoint(eye->Position() + eye->Forward() * 3.0f).y, 360, 1e-2);
    EXPECT_GT(camera->WorldToScreenPoint(eye->Position() + glm::vec3(0, 0, 3)).y, 500)
        << "level ahead shows above the centre of a view pitched down";
}

TEST_F(CameraFixture, ScreenPointsGoBackIntoTheWorld) {
    Ray centre = camera->ScreenPointToRay({640, 360});
    EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(0, 0, 1)), 0, 1e-4);
    // Rays start on the near plane, not at the eye.
    EXPECT_NEAR(glm::distance(centre.origin, glm::vec3(0, 1.6f, -4 + camera->nearPlane)), 0, 1e-4);
    Ray corner = camera->ScreenPointToRay({1280, 0});
    EXPECT_GT(corner.direction.x, 0.3f) << "the right of the screen is +X";
    EXPECT_LT(corner.direction.y, -0.3f) << "its bottom is down";

    eye->SetEulerAngles({10, 35, 0});
    for (glm::vec3 world : {glm::vec3(1, 1, 3), glm::vec3(-2, 0.5f, 8)}) {
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0);
        // The z of a screen point is its depth in metres, which is what lets the way back find one
        // point and not a whole line.
        EXPECT_NEAR(glm::distance(camera->ScreenToWorldPoint(screen), world), 0, 1e-3);
        Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
        glm::vec3 along = world - ray.origin;
        // With a direction of unit length, the length of this cross product is the point's
        // distance from the ray's line, so zero means the ray goes through it.
        EXPECT_NEAR(glm::length(glm::cross(along, ray.direction)), 0, 1e-3) << "the ray passes the point";
    }
}

TEST_F(CameraFixture, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
    SceneObject* other = world.CreateObject("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera) << "no tag: the first enabled";
    other->SetTag(Camera::kMainTag);
    EXPECT_EQ(Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), camera) << "a disabled tagged camera does not count";
    // Enabled again before its object is switched off, so that the inactive object is the only
    // reason left to pass it over.
    second->SetEnabled(true);
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), camera) << "nor one on an inactive object";
    // The other object is still inactive here, so no camera is left to choose and the answer is
    // null.
    eye->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
