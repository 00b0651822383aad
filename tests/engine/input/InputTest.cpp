/*
 * Checks that input fed between frames becomes visible through Input only when the world runs a
 * frame, with each press, release and finger phase in its proper frame. Events go into the
 * InputSystem, Frame() publishes them, and the tests ask Input what that one frame shows. Another
 * test follows fingers on to a component through the EventSystem and compares frame numbers. Input
 * is static, so the last test checks that nothing stays held once the system is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {

// Writes down the pointer events it takes, with the frame each came in.
class InputTestRecorder : public Component, public PointerTarget {
    ENGINE_COMPONENT(InputTestRecorder)
  public:
    std::vector<std::string> seen;
    // One line holds the event, the finger and the frame, as "down 1 frame 1", so comparing the
    // list checks order and timing together.
    void Note(const char* what, const PointerEvent& e) {
        seen.push_back(std::string(what) + " " + std::to_string(e.pointerId) + " frame " +
                       std::to_string(Time::FrameCount()));
    }
    void OnPointerDown(PointerEvent& e) override { Note("down", e); }
    void OnDrag(PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(PointerEvent& e) override { Note("up", e); }
};
ENGINE_REGISTER_COMPONENT(InputTestRecorder)

struct InputFixture : ::testing::Test {
    // The frame count starts over, so the first Frame() of a test is frame 1.
    void SetUp() override { Time::Reset(); }
    World world;
    InputSystem input{world};
    EventSystem events{world};
    void Frame() { world.Frame(1.0f / 60); }
};

// The three answers Input gives about a key in one frame; the tests fill them in this order.
struct KeyFrame {
    bool held, down, up;
};

void ExpectKey(const char* name, KeyFrame expected, int frame) {
    // Names the key and frame in a failure, since all callers share the lines below. The frame
    // number is only for this message and is not checked.
    SCOPED_TRACE(std::string(name) + " in frame " + std::to_string(frame));
    EXPECT_EQ(Input::GetKey(name), expected.held);
    EXPECT_EQ(Input::GetKeyDown(name), expected.down);
    EXPECT_EQ(Input::GetKeyUp(name), expected.up);
}

TEST_F(InputFixture, AKeyWentDownInExactlyOneFrameAndShowsOnlyFromTheNextFrame) {
    input.KeyDown("Q");
    ExpectKey("q", {false, false, false}, 0);  // fed, not yet seen
    Frame();
    ExpectKey("q", {true, true, false}, 1);
    ExpectKey("Q", {true, true, false}, 1);  // names in any case
    EXPECT_TRUE(Input::AnyKeyDown());
    // A repeat while the key is held does not count as going down again.
    input.KeyDown("q");  // the system's key repeat
    Frame();
    ExpectKey("q", {true, false, false}, 2);
    EXPECT_FALSE(Input::AnyKeyDown());
    input.KeyUp("q");
    Frame();
    ExpectKey("q", {false, false, true}, 3);
    Frame();
    ExpectKey("q", {false, false, false}, 4);
    EXPECT_FALSE(Input::GetKey("e"));
}

TEST_F(InputFixture, AKeyPressedAndReleasedBetweenTwoFramesIsDownInOneAndUpInTheNext) {
    // Both events wait for the same frame. The release is held over to frame 2, or code that asks
    // once a frame would miss the press.
    input.KeyDown("e");
    input.KeyUp("e");
    // Fed after the release of "e", yet down in frame 1 too: the delayed release does not hold up
    // other keys.
    input.KeyDown("space");
    Frame();
    ExpectKey("e", {true, true, false}, 1);
    EXPECT_TRUE(Input::GetKeyDown("space"));
    Frame();
    ExpectKey("e", {false, false, true}, 2);
    EXPECT_TRUE(Input::GetKey("space"));
    Frame();
    ExpectKey("e", {false, false, false}, 3);
}

TEST_F(InputFixture, FingersGoThroughTheirPhasesWithThisFramesMovement) {
    input.FingerDown(3, {100, 100});
    Frame();
    ASSERT_EQ(Input::FingerCount(), 1);
    EXPECT_EQ(Input::Fingers()[0].id, 3);
    EXPECT_EQ(Input::Fingers()[0].phase, FingerPhase::Began);
    // Two moves in one frame become one: from (100, 100) by way of (110, 95) to (120, 90) gives a
    // delta of (20, -10).
    input.FingerMove(3, {110, 95});
    input.FingerMove(3, {120, 90});
    Frame();
    const Finger* f = Input::FindFinger(3);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->phase, FingerPhase::Moved);
    EXPECT_EQ(f->delta, glm::vec2(20, -10));
    EXPECT_EQ(f->position, glm::vec2(120, 90));
    // A frame without events turns the finger stationary and clears its delta.
    Frame();
    EXPECT_EQ(Input::FindFinger(3)->phase, FingerPhase::Stationary);
    EXPECT_EQ(Input::FindFinger(3)->delta, glm::vec2(0));
    input.FingerUp(3, {120, 90});
    input.FingerMove(7, {1, 1});  // a finger that never came down is nothing
    Frame();
    // A lifted finger stays listed for one frame as Ended, so its end can be seen, and is gone in
    // the next.
    EXPECT_EQ(Input::FindFinger(3)->phase, FingerPhase::Ended);
    EXPECT_EQ(Input::FindFinger(7), nullptr);
    Frame();
    EXPECT_EQ(Input::FingerCount(), 0);
}

TEST_F(InputFixture, ATapBetweenTwoFramesBeginsInOneAndEndsInTheNext) {
    input.FingerDown(0, {5, 5});
    input.FingerUp(0, {5, 5});
    Frame();
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(Input::FindFinger(0), nullptr);
    EXPECT_EQ(Input::FindFinger(0)->phase, FingerPhase::Began);
    Frame();
    ASSERT_NE(Input::FindFinger(0), nullptr);
    EXPECT_EQ(Input::FindFinger(0)->phase, FingerPhase::Ended);
}

TEST_F(InputFixture, FingersReachTheUserInterfaceInTheFrameInputShowsThem) {
    SceneObject* layer = world.CreateObject("Layer");
    layer->AddComponent<UILayer>();
    SceneObject* pad = world.CreateObject("Pad", layer);
    // The pad fills its layer, so the finger's positions land on it.
    pad->AddComponent<UIRect>()->Stretch();
    pad->AddComponent<UIImage>();
    auto* recorder = pad->AddComponent<InputTestRecorder>();
    input.FingerDown(1, {300, 300});
    Frame();
    input.FingerMove(1, {320, 300});
    Frame();
    input.FingerUp(1, {320, 300});
    Frame();
    // The recorder gets each event in the very frame that Input shows it; a delay of one frame
    // would change the numbers.
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"down 1 frame 1", "drag 1 frame 2", "up 1 frame 3"}));
}

TEST_F(InputFixture, WithoutATouchScreenTheMouseButtonIsAFinger) {
    input.MouseButtonDown({40, 50});
    // The mouse moves before the frame runs, so the finger begins at the latest position, (45,
    // 50), and not where the button went down.
    input.MousePosition({45, 50});
    Frame();
    const Finger* mouse = Input::FindFinger(Input::kMouseFinger);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->phase, FingerPhase::Began);
    EXPECT_EQ(mouse->position, glm::vec2(45, 50));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(45, 50));
    input.MouseButtonUp({45, 50});
    Frame();
    EXPECT_EQ(Input::FindFinger(Input::kMouseFinger)->phase, FingerPhase::Ended);

    input.SetHasTouchScreen(true);  // then touches come as themselves, and the mouse is only a pointer
    input.MouseButtonDown({40, 50});
    Frame();
    EXPECT_EQ(Input::FingerCount(), 0);
}

TEST_F(InputFixture, MouseAxesAddUpTheMovementOfOneFrame) {
    // The movements add up to 2 + 3 = 5 and -1 + 0.5 = -0.5. They read as 0 until the frame runs
    // and again in the frame after it.
    input.MouseMove({2, -1});
    input.MouseMove({3, 0.5f});
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0);
    // An axis name that is not known reads as 0.
    EXPECT_EQ(Input::GetAxis("Mouse Z"), 0);
}

TEST(InputLifetime, NothingHeldOutlivesTheInputSystemThatFedIt) {
    {
        // The inner scope destroys the system while "w" and the finger are still down. No release
        // is fed, so clearing them falls to the system's own end.
        World world;
        InputSystem input(world);
        input.KeyDown("w");
        input.FingerDown(0, {1, 1});
        world.Frame(0.02f);
        EXPECT_TRUE(Input::GetKey("w"));
    }
    EXPECT_FALSE(Input::GetKey("w"));
    EXPECT_EQ(Input::FingerCount(), 0);
}

}  // namespace
