/*
 * Checks how an animation controller's parameters drive a pose tween: a bool plays it forward or
 * back, a trigger plays it once from the start, and a float holds it at a fraction. The fixture
 * builds a door that is switched off, with a hinge below it; a test adds its tween to the hinge,
 * switches the door on, and then changes parameters and runs frames of 0.01 s.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/anim/PoseTween.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Door : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    World world;
    SceneObject* door = world.CreateObject("Door");
    // The door is switched off before the controller is added, so nothing starts until the
    // parameters and the test's tween are in place.
    AnimationController* animator = [this] {
        door->SetActive(false);
        auto* a = door->AddComponent<AnimationController>();
        a->bools = {"Open"};
        a->floats = {"Animate"};
        a->triggers = {"Jump"};
        return a;
    }();
    SceneObject* hinge = world.CreateObject("Hinge", door);
    PoseTween* Tween(const char* parameter) {
        auto* t = hinge->AddComponent<PoseTween>();
        t->parameter = parameter;
        t->toRotation = {0, 90, 0};
        t->duration = 0.5f;
        return t;
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame; a product just under 25 would otherwise be cut
        // to 24.
        for (int i = 0; i < static_cast<int>(seconds * 100 + 0.5f); ++i) world.Frame(0.01f);
    }
};

TEST_F(Door, BoolOpensOverTheDurationAndCloses) {
    PoseTween* tween = Tween("Open");
    door->SetActive(true);
    Run(0.1f);
    EXPECT_EQ(tween->Progress(), 0.0f);
    animator->SetBool("Open", true);
    Run(0.25f);
    // 0.25 s of a 0.5 s tween is half way. One frame moves it by 0.02, so the tolerance allows for
    // a frame more or less.
    EXPECT_NEAR(tween->Progress(), 0.5f, 0.03f);
    Run(0.5f);
    EXPECT_NEAR(hinge->LocalEulerAngles().y, 90, 1e-3);
    animator->SetBool("Open", false);
    Run(0.6f);
    EXPECT_NEAR(hinge->LocalEulerAngles().y, 0, 1e-3);
}

TEST_F(Door, TriggerPlaysOncePerSet) {
    PoseTween* jump = Tween("Jump");
    door->SetActive(true);
    animator->SetTrigger("Jump");
    Run(0.6f);
    EXPECT_EQ(jump->Progress(), 1.0f);
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));  // taken by the animation
    animator->SetTrigger("Jump");
    Run(0.1f);
    // 0.1 s of 0.5 s gives 0.2; a tween that had not restarted would still stand at 1.
    EXPECT_NEAR(jump->Progress(), 0.2f, 0.03f);  // played again from the start
}

TEST_F(Door, FloatHoldsThePoseAtThatFraction) {
    PoseTween* camera = Tween("Animate");
    door->SetActive(true);
    animator->SetFloat("Animate", 1);
    Run(1.0f);
    EXPECT_NEAR(hinge->LocalEulerAngles().y, 90, 1e-3);
    animator->SetFloat("Animate", 0);
    Run(1.0f);
    EXPECT_EQ(camera->Progress(), 0.0f);
}

TEST_F(Door, MissingParameterIsAWarningAndChangesNothing) {
    std::vector<std::string> warnings;
    int sink = Log::AddSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
    door->SetActive(true);
    animator->SetBool("AbreBrazos", true);
    // The sink writes into a local of this test, so it is removed before the checks, which may
    // leave the test early.
    Log::RemoveSink(sink);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "The animation controller of \"/Door\" has no bool parameter \"AbreBrazos\".");
    EXPECT_FALSE(animator->GetBool("AbreBrazos"));
}

}  // namespace
