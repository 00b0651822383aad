#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Projection.h"

using namespace engine;

namespace {
const glm::vec2 kScreen{1280, 720};

// A camera at (0, 1, 5) looking down -Z at the origin's column.
RenderCamera TestCamera() {
    RenderCamera camera;
    camera.view = ViewMatrix({0, 1, 5}, glm::quat(1, 0, 0, 0));
    camera.fieldOfView = 60;
    camera.nearPlane = 0.3f;
    camera.farPlane = 100;
    return camera;
}
}  // namespace

TEST(Projection, PointsLandWhereTheCameraLooks) {
    RenderCamera camera = TestCamera();
    glm::vec3 ahead = WorldToScreen(camera, kScreen, {0, 1, 0});
    EXPECT_NEAR(ahead.x, 640, 1e-3);
    EXPECT_NEAR(ahead.y, 360, 1e-3);
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    // Top-left origin: up and right in the world are up (smaller y) and right on screen.
    glm::vec3 upRight = WorldToScreen(camera, kScreen, {1, 2, 0});
    EXPECT_GT(upRight.x, 640);
    EXPECT_LT(upRight.y, 360);
    // A point on the top edge of the view: half the vertical field of view above the axis.
    glm::vec3 top = WorldToScreen(camera, kScreen, {0, 1 + 5 * std::tan(glm::radians(30.0f)), 0});
    EXPECT_NEAR(top.y, 0, 1e-2);
    EXPECT_LT(WorldToScreen(camera, kScreen, {0, 1, 10}).z, 0) << "behind the camera";
}

TEST(Projection, ScreenToWorldUndoesWorldToScreen) {
    RenderCamera camera = TestCamera();
    camera.view =
        ViewMatrix({2, 3, 8}, glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(0.2f, 1, 0.1f))));
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(-3, 1, -9), glm::vec3(4, 4, -12)}) {
        glm::vec3 screen = WorldToScreen(camera, kScreen, world);
        ASSERT_GT(screen.z, 0);
        glm::vec3 back = ScreenToWorld(camera, kScreen, screen);
        EXPECT_NEAR(glm::distance(back, world), 0, 1e-3) << screen.x << "," << screen.y;
    }
}

TEST(Projection, RayThroughAPixelPassesThroughWhatIsSeenThere) {
    RenderCamera camera = TestCamera();
    Ray centre = ScreenPointToRay(camera, kScreen, {640, 360});
    EXPECT_NEAR(glm::distance(centre.direction, glm::vec3(0, 0, -1)), 0, 1e-5);
    EXPECT_NEAR(centre.origin.z, 5 - 0.3f, 1e-4) << "starts on the near plane";

    glm::vec3 target{1.5f, -0.5f, -2};
    glm::vec3 pixel = WorldToScreen(camera, kScreen, target);
    Ray ray = ScreenPointToRay(camera, kScreen, {pixel.x, pixel.y});
    glm::vec3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1, 1e-5);
}

TEST(Projection, PoseGivesTheViewOfACameraTurnedAround) {
    // Turned half a turn about Y, the camera looks down +Z.
    RenderCamera camera;
    camera.view = ViewMatrix({0, 0, 0}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(glm::distance(CameraForward(camera), glm::vec3(0, 0, 1)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(CameraPosition(camera), glm::vec3(0)), 0, 1e-5);
    EXPECT_GT(WorldToScreen(camera, kScreen, {0, 0, 3}).z, 0);
}

TEST(Projection, AnUprightScreenSeesTheSidesWithoutBendingLikeAFisheye) {
    RenderCamera camera = TestCamera();
    const glm::vec2 upright{1080, 2400};
    auto sideways = [](float degrees) { return glm::vec3(5 * std::tan(glm::radians(degrees)), 1, 0); };
    // Cut to the middle of the landscape picture, an upright screen would see 14.6 degrees to each
    // side; it sees 28.
    glm::vec3 side = WorldToScreen(camera, upright, sideways(27));
    EXPECT_GT(side.x, 0);
    EXPECT_LT(side.x, upright.x);
    EXPECT_GT(WorldToScreen(camera, upright, sideways(29)).x, upright.x) << "no taller than 100 degrees";
    // Landscape screens keep the field of view they were given.
    glm::vec3 top = WorldToScreen(camera, {2400, 1080}, {0, 1 + 5 * std::tan(glm::radians(30.0f)), 0});
    EXPECT_NEAR(top.y, 0, 1e-2);
}
