#include <gtest/gtest.h>

#include "ambient/FlickeringLight.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

namespace {
using namespace engine;

struct Lamp : ::testing::Test {
    Lamp() {
        Time::Reset();
        SceneObject* object = world.CreateObject("Lamp");
        object->SetPosition({3, 2.6f, 7});
        light = object->AddComponent<Light>();
        light->intensity = 1.2f;
        flicker = object->AddComponent<FlickeringLight>();
        world.Frame(1.0f / 60);
    }
    World world;
    Light* light = nullptr;
    FlickeringLight* flicker = nullptr;
};

TEST_F(Lamp, StaysSteadyMostOfTheTimeAndStuttersNowAndThenWithoutTheSharedDraws) {
    Random::Seed(5);
    float nextDraw = Random::Value();
    Random::Seed(5);
    int steady = 0, dimmed = 0, out = 0;
    float brightest = 0;
    const int frames = 60 * 60;
    for (int i = 0; i < frames; ++i) {
        world.Frame(1.0f / 60);
        float share = light->intensity / 1.2f;
        brightest = std::max(brightest, share);
        steady += share == 1.0f;
        dimmed += share > 0 && share < 1;
        out += share == 0;
    }
    // A minute: mostly steady, with stutters that dim it and some that put it out.
    EXPECT_GT(steady, frames * 3 / 4);
    EXPECT_GT(dimmed, 0);
    EXPECT_GT(out, 0);
    EXPECT_LE(brightest, 1.0f);
    EXPECT_EQ(Random::Value(), nextDraw);  // the level's random layout is left alone
    // The same clock gives the same light.
    EXPECT_EQ(flicker->Brightness(12.3), flicker->Brightness(12.3));
}
}  // namespace
