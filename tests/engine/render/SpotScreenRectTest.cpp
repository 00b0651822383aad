#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

#include "engine/render/SpotScreenRect.h"

using namespace engine;

namespace {
const glm::ivec2 kSize{1280, 720};
// At the origin looking down -Z, 60 degrees high, seeing 0.1 to 100 m.
const glm::mat4 kViewProjection = glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f) *
                                  glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));

RenderLight Spot(glm::vec3 position, glm::vec3 direction, float angle, float range) {
    RenderLight light;
    light.type = LightType::Spot;
    light.position = position;
    light.direction = direction;
    light.spotAngle = angle;
    light.range = range;
    return light;
}

bool Inside(const PixelBox& box, glm::vec2 pixel) {
    return pixel.x >= float(box.x0) && pixel.x <= float(box.x1) && pixel.y >= float(box.y0) &&
           pixel.y <= float(box.y1);
}
}  // namespace

// Points the spot lights, in front of the camera's near plane and at least `from` metres from the light,
// land inside the rectangle, and a narrow cone ahead leaves most of the picture out.
TEST(SpotScreenRect, HoldsEveryPointTheSpotLights) {
    struct Case {
        RenderLight spot;
        float from;
    } cases[] = {
        {Spot({0.15f, -0.1f, -0.1f}, {0, 0, -1}, 55, 16), 0},     // carried beside the camera
        {Spot({0.15f, -0.1f, -0.1f}, {0, 0, -1}, 55, 16), 2.5f},  // what lies 2.5 m off it and more
        {Spot({4, 3, -6}, {-0.3f, -1, -0.2f}, 40, 8), 1},         // a lamp in the room, shining down
        {Spot({0, 0, 2}, {0.2f, 0, -1}, 90, 12), 0},              // from behind the camera
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const Case& c : cases) {
        PixelBox box = SpotScreenRect(c.spot, kViewProjection, 0.1f, kSize, c.from);
        ASSERT_FALSE(box.Empty());
        glm::vec3 axis = glm::normalize(c.spot.direction);
        glm::vec3 side = glm::normalize(glm::cross(axis, glm::vec3(0.3f, 1, 0.1f))),
                  up = glm::cross(side, axis);
        float halfAngle = glm::radians(c.spot.spotAngle * 0.5f);
        int seen = 0;
        for (int i = 0; i < 20000; ++i) {
            float distance = c.spot.range * unit(random), angle = halfAngle * unit(random),
                  turn = 6.2831853f * unit(random);
            glm::vec3 p = c.spot.position +
                          distance * (std::cos(angle) * axis +
                                      std::sin(angle) * (std::cos(turn) * side + std::sin(turn) * up));
            glm::vec4 clip = kViewProjection * glm::vec4(p, 1);
            if (distance < c.from || clip.w < 0.1f) continue;
            glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kSize);
            if (pixel.x < 0 || pixel.y < 0 || pixel.x > 1280 || pixel.y > 720) continue;
            ++seen;
            EXPECT_TRUE(Inside(box, pixel)) << pixel.x << ", " << pixel.y;
        }
        EXPECT_GT(seen, 1000);
    }
    PixelBox ahead = SpotScreenRect(cases[1].spot, kViewProjection, 0.1f, kSize, cases[1].from);
    EXPECT_LT((ahead.x1 - ahead.x0) * (ahead.y1 - ahead.y0), 1280 * 720 * 3 / 4);
}

TEST(SpotScreenRect, WholeForOtherLightsAndEmptyBehindTheCamera) {
    RenderLight point = Spot({0, 0, -5}, {0, 0, -1}, 30, 10);
    point.type = LightType::Point;
    EXPECT_EQ(SpotScreenRect(point, kViewProjection, 0.1f, kSize), (PixelBox{0, 0, 1280, 720}));
    EXPECT_TRUE(SpotScreenRect(Spot({0, 0, 5}, {0, 0, 1}, 30, 10), kViewProjection, 0.1f, kSize).Empty());
    EXPECT_TRUE(SpotScreenRect(Spot({0, 0, -5}, {0, 0, 0}, 30, 10), kViewProjection, 0.1f, kSize) ==
                (PixelBox{0, 0, 1280, 720}));
}
