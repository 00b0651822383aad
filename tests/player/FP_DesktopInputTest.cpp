/*
 * Feeds simulated keys, touches and focus changes to an FP_DesktopInput and reads the result from
 * the FP_Input on the same object. Each test runs one frame before its first event and another
 * before it checks what the event did. The pause tests look at the component's own flag and, for
 * the clock, at the static time scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "player/FP_DesktopInput.h"
#include "player/FP_Input.h"

using namespace engine;

namespace {

struct Desktop : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    // The time scale is static, so a test that stops while paused would leave a later one with a
    // halted clock.
    void TearDown() override { Time::SetTimeScale(1); }
    // Members are built in this order: the systems and objects below all need the world.
    World world;
    InputSystem input{world};
    EventSystem events{world};
    SceneObject* controls = world.CreateObject("Controls");
    // Kept inactive while it is put together, so touchControls is set before the object is
    // switched on.
    SceneObject* player = [this] {
        SceneObject* p = world.CreateObject("Player");
        p->SetActive(false);
        p->AddComponent<FP_Input>();
        p->AddComponent<FP_DesktopInput>()->touchControls = controls;
        p->SetActive(true);
        return p;
    }();
    FP_Input* facade = player->GetComponent<FP_Input>();
    FP_DesktopInput* desktop = player->GetComponent<FP_DesktopInput>();
    void Frame() { world.Frame(1.0f / 60); }
};

TEST_F(Desktop, KeysAddToTheMoveVectorNoFasterOnADiagonal) {
    Frame();
    input.KeyDown("w");
    Frame();
    EXPECT_EQ(facade->MoveInput(), glm::vec3(0, 0, 1));
    input.KeyDown("d");
    Frame();
    EXPECT_NEAR(glm::length(facade->MoveInput()), 1.0f, 1e-5);
    // Two keys at full strength would give (1, 0, 1), of length 1.414; scaled to length 1, each
    // axis is 0.7071.
    EXPECT_NEAR(facade->MoveInput().x, 0.7071f, 1e-3);
    input.KeyDown("left shift");
    input.KeyDown("space");
    Frame();
    EXPECT_TRUE(facade->Run());
    EXPECT_TRUE(facade->Jump());
}

TEST_F(Desktop, CTogglesCrouchAndUsingTheKeyboardHidesTheTouchControlsUntilATouch) {
    Frame();
    input.KeyDown("c");
    Frame();
    // The key is up again before the check, so the crouch has to outlast the press.
    input.KeyUp("c");
    Frame();
    EXPECT_TRUE(facade->Crouch());
    EXPECT_FALSE(controls->ActiveSelf());
    EXPECT_FALSE(facade->UseMobileInput);  // the mouse looks
    EXPECT_TRUE(Input::PointerLocked());
    input.FingerDown(0, {100, 100});
    Frame();
    EXPECT_TRUE(controls->ActiveSelf());
    EXPECT_TRUE(facade->UseMobileInput);
    EXPECT_FALSE(Input::PointerLocked());
    EXPECT_TRUE(facade->Crouch());  // the crouch is kept
}

TEST_F(Desktop, WithoutAHudLosingTheFocusStopsTheClockUntilEscape) {
    Frame();
    input.FocusLost();
    Frame();
    EXPECT_TRUE(desktop->paused);
    input.FocusLost();  // looking away again leaves it paused
    Frame();
    EXPECT_TRUE(desktop->paused);
    input.KeyDown("escape");
    Frame();
    EXPECT_FALSE(desktop->paused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(Desktop, EscapePausesTheClockAndGoesOn) {
    Frame();
    input.KeyDown("escape");
    Frame();
    EXPECT_TRUE(desktop->paused);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // Released first, so that the next key down counts as a new press.
    input.KeyUp("escape");
    Frame();
    input.KeyDown("escape");
    Frame();
    EXPECT_FALSE(desktop->paused);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
