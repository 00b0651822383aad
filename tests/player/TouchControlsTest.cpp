/*
 * Drives the on-screen stick, look pad and buttons with pointer events and checks what FP_Input
 * and the controls report. The fixture loads a small scene into a World, finds the components and
 * runs one frame so that they have started. A test then sends presses, moves and releases, usually
 * runs a frame, and reads the result. Two helper components read FP_Input from inside the tick,
 * one created before the scene and one after it, because the order of ticks changes what a reader
 * sees. Pointer positions are in pixels, but anchoredPosition is in layout units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayerSpace.h"
#include "player/FP_Input.h"

using namespace engine;

namespace {

// Reads the move vector in every physics tick, after the stick's own tick.
class MoveProbe : public Component {
    ENGINE_COMPONENT(MoveProbe)
  public:
    Ref<FP_Input> input;
    // Grows by one entry per physics tick, so an index counts ticks, not frames. A test clears it
    // to start counting from a chosen moment.
    std::vector<glm::vec3> seen;
    // Needs input to be set before the first physics tick; the fixture does so right after adding
    // the probe.
    void OnPhysics() override { seen.push_back(input->MoveInput()); }
};
ENGINE_REGISTER_COMPONENT(MoveProbe)

// Reads the look delta in its frame tick, which comes before the look pad's.
class EarlyLookReader : public Component {
    ENGINE_COMPONENT(EarlyLookReader)
  public:
    Ref<FP_Input> input;
    glm::vec2 seen{0};
    void OnFrame() override {
        // The reader is created before the scene is loaded, so input stays empty until the fixture
        // fills it in.
        if (input) seen = input->LookInput();
    }
};
ENGINE_REGISTER_COMPONENT(EarlyLookReader)

// The controls layer at two pixels a layout unit: the stick on the left, centred at (200, 200) pixels
// once its pivot is put at its centre, its knob laid out over that point beside it; the look pad over the
// right half; buttons over the pad on the right.
const char* kControlsScene = R"({ "objects": [
  { "name": "Controls",
    "components": [ { "type": "UILayer", "referenceResolution": [640, 360] },
                    { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
    "children": [
      { "name": "Look", "components": [
          { "type": "UIRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Lookpad" } ] },
      { "name": "Stick", "components": [
          { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 100], "sizeDelta": [80, 80] },
          { "type": "UIImage" }, { "type": "CanvasGroup" },
          { "type": "FP_Joystick", "stick": "/Controls/Knob:UIRect" } ] },
      { "name": "Knob", "components": [
          { "type": "UIRect", "anchoredPosition": [-220, -80], "sizeDelta": [30, 30] }, { "type": "UIImage" } ] },
      { "name": "Crouch", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Run", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 110],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Jump", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 170],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" },
          { "type": "FP_Button", "Interactable": false } ] },
      { "name": "Shot", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-110, 50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Reload", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-110, 110],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Wander", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-170, 50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" },
          { "type": "FP_Button", "Dynamic": true, "myCanvas": "/Controls:UILayer" } ] } ] },
  { "name": "Player", "components": [ { "type": "FP_Input", "mobileInputs": {
      "moveJoystick": "/Controls/Stick:FP_Joystick", "lookPad": "/Controls/Look:FP_Lookpad",
      "runButton": "/Controls/Run:FP_Button", "jumpButton": "/Controls/Jump:FP_Button",
      "crouchButton": "/Controls/Crouch:FP_Button", "shotButton": "/Controls/Shot:FP_Button",
      "reloadButton": "/Controls/Reload:FP_Button" } } ] } ] })";

// The stick's anchoredPosition of (100, 100) layout units at two pixels each. This is the centre
// only after the pivot has moved from the corner to the middle; as laid out, the rect runs from
// 200 to 360 pixels on both axes.
constexpr glm::vec2 kStickCentre{200, 200};

struct TouchControls : ::testing::Test {
    TouchControls() {
        // Time is static, so whatever an earlier test left in it would otherwise carry over into
        // this one.
        Time::Reset();
        // Must come before the scene is attached: the early look values expected below rely on
        // this reader ticking ahead of the look pad.
        earlyReader = world.CreateObject("EarlyReader")->AddComponent<EarlyLookReader>();
        auto loaded = SceneLoader::LoadText(kControlsScene, "controls.json");
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function and gtest
        // does not allow that in a constructor. The first load error is printed if there is one.
        EXPECT_TRUE(loaded.Ok()) << (loaded.errors.empty() ? "" : loaded.errors.front());
        // The roots are moved into the world, so from here on objects are looked up through world
        // and no longer through loaded.
        for (auto& root : loaded.roots) world.Attach(std::move(root));
        input = world.FindFirst<FP_Input>();
        stick = world.FindFirst<FP_Joystick>();
        // Added after the scene's own components, so that each sample is taken once the stick has
        // done its step for that tick.
        probe = input->Owner().AddComponent<MoveProbe>();
        probe->input = input;
        earlyReader->input = input;
        Frame();  // everything starts
    }

    // The path must exist and carry the component, since the result of FindPath is used unchecked.
    // The same holds for On and Centre.
    FP_Button* ButtonAt(const char* name) { return world.FindPath(name)->GetComponent<FP_Button>(); }
    template <class C>
    C* On(const char* path) {
        return world.FindPath(path)->GetComponent<C>();
    }
    glm::vec2 Centre(const char* path) { return On<UIRect>(path)->Rect().Center(); }
    // A default frame is a sixtieth of a second and need not contain a physics tick. Tests that
    // depend on one pass Time::kFixedStep or wait for the probe's samples.
    void Frame(float dt = 1 / 60.f) { world.Frame(dt); }
    // The knob's distance from the stick's centre in layout units, not pixels. The path is valid
    // only once the stick has started, because the scene lays the knob out beside the stick and
    // the start moves it underneath.
    float KnobLength() { return glm::length(On<UIRect>("/Controls/Stick/Knob")->anchoredPosition); }

    World world;
    // Declared after world because it is built from it; members are destroyed in reverse order, so
    // it also goes first.
    EventSystem events{world};
    FP_Input* input = nullptr;
    FP_Joystick* stick = nullptr;
    MoveProbe* probe = nullptr;
    EarlyLookReader* earlyReader = nullptr;
};

// Compares each axis on its own, within a thousandth. The text names the table row or the check in
// the failure message, which matters where one call serves many rows.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(TouchControls, StartPutsTheKnobUnderTheBaseInPlaceAndSetsTheAlphas) {
    SceneObject* knob = world.FindPath("/Controls/Stick/Knob");
    ASSERT_NE(knob, nullptr);
    ExpectNear(knob->GetComponent<UIRect>()->anchoredPosition, {0, 0}, "knob offset");
    // Reparenting must not shift the knob on screen: offset zero from the base's centre has to
    // land on the same pixels as the stick's own centre.
    ExpectNear(knob->GetComponent<UIRect>()->PivotPoint(), kStickCentre, "knob on screen");
    EXPECT_EQ(On<UIRect>("/Controls/Stick")->pivot, glm::vec2(0.5f, 0.5f));
    // The alphas are read after a frame of a full fixed step, as the stick sets its alpha in the
    // physics tick.
    Frame(Time::kFixedStep);
    EXPECT_FLOAT_EQ(On<CanvasGroup>("/Controls/Stick")->alpha, 0.5f);
    EXPECT_FLOAT_EQ(On<CanvasGroup>("/Controls/Look")->alpha, 0);
    EXPECT_FLOAT_EQ(On<CanvasGroup>("/Controls/Run")->alpha, 0.5f);
    EXPECT_EQ(input->MoveInput(), glm::vec3(0));
}

TEST_F(TouchControls, LookPadGivesThePixelsMovedSinceTheLastFrame) {
    // Each row is one event followed by one frame. Hold sends no event, so its position is unused.
    // The look value is the difference of two positions in pixels: from (900, 400) to (910, 395)
    // gives (10, -5), and the early reader sees that same value one frame later.
    struct Step {
        enum { Down, Move, Up, Hold } action;
        glm::vec2 at;
        glm::vec2 look;
        glm::vec2 earlyLook;  // a reader ticking before the pad sees the last frame's movement
        const char* what;
    } steps[] = {
        {Step::Down, {900, 400}, {0, 0}, {0, 0}, "pressed: no jump"},
        {Step::Hold, {}, {0, 0}, {0, 0}, "held still"},
        {Step::Move, {910, 395}, {10, -5}, {0, 0}, "dragged"},
        {Step::Hold, {}, {0, 0}, {10, -5}, "the drag stopped"},
        {Step::Move, {930, 395}, {20, 0}, {0, 0}, "dragged again"},
        {Step::Up, {930, 395}, {0, 0}, {0, 0}, "lifted: nothing, even for the early reader"},
    };
    for (auto& s : steps) {
        if (s.action == Step::Down) events.PointerDown(3, s.at);
        if (s.action == Step::Move) events.PointerMove(3, s.at);
        // The frame before the release moved by (20, 0). The early reader must still get zero, so
        // the release itself has to clear the movement without waiting for the pad's next tick.
        if (s.action == Step::Up) events.PointerUp(3, s.at);
        Frame();
        ExpectNear(input->LookInput(), s.look, s.what);
        ExpectNear(earlyReader->seen, s.earlyLook, s.what);
    }
    EXPECT_FALSE(On<FP_Lookpad>("/Controls/Look")->IsPressed());
}

TEST_F(TouchControls, KnobFollowsTheFingerInsideTheRadius) {
    // The radius is 65 layout units, or 130 pixels. A finger 65 pixels out gives 65 / 130 = 0.5
    // and a knob 32.5 units away. The offset (200, 200) is about 283 pixels long, so it is cut
    // back to the circle and only its direction remains, 0.70711 on each axis.
    struct Case {
        glm::vec2 fingerOffset;  // pixels from the centre
        glm::vec2 coordinates;
        float knobLength;  // layout units
    } cases[] = {
        {{65, 0}, {0.5f, 0}, 32.5f},             // half the radius
        {{260, 0}, {1, 0}, 65},                  // twice the radius: held on the circle
        {{200, 200}, {0.70711f, 0.70711f}, 65},  // diagonal beyond the radius
        {{0, -130}, {0, -1}, 65},                // exactly on the circle
    };
    int starts = 0, moves = 0, ends = 0;
    glm::vec2 lastMove{0};
    // A start with coordinates other than (0, 0) adds 100, so a single wrong one spoils the
    // expected total of 4.
    stick->OnStartJoystickMovement.Add(
        [&](FP_Joystick&, glm::vec2 c) { starts += c == glm::vec2(0) ? 1 : 100; });
    stick->OnJoystickMovement.Add([&](FP_Joystick&, glm::vec2 c) { ++moves, lastMove = c; });
    // Counts only when the event hands over this very stick.
    stick->OnEndJoystickMovement.Add([&](FP_Joystick& s) { ends += &s == stick; });
    for (auto& c : cases) {
        // Pressing at the exact centre makes the start event carry (0, 0); the offset comes in
        // with the move that follows.
        events.PointerDown(1, kStickCentre);
        events.PointerMove(1, kStickCentre + c.fingerOffset);
        Frame();
        ExpectNear(stick->Coordinates(), c.coordinates, "coordinates");
        EXPECT_NEAR(KnobLength(), c.knobLength, 1e-3);
        ExpectNear(lastMove, c.coordinates, "raised with the drag");
        // The stick's y becomes z, the forward axis on the ground, and the vertical component
        // stays exactly zero.
        glm::vec3 move = input->MoveInput();
        EXPECT_NEAR(move.x, c.coordinates.x, 1e-3);
        EXPECT_EQ(move.y, 0);
        EXPECT_NEAR(move.z, c.coordinates.y, 1e-3);
        EXPECT_TRUE(stick->IsPressed());
        events.PointerUp(1, kStickCentre + c.fingerOffset);
        Frame();
        EXPECT_FALSE(stick->IsPressed());
    }
    EXPECT_EQ(starts, 4);  // each press at the centre raised (0, 0)
    // One for each PointerMove: neither the press nor the frames in which the finger rests may
    // raise it.
    EXPECT_EQ(moves, 4);
    EXPECT_EQ(ends, 4);
}

TEST_F(TouchControls, LetGoKnobShrinksByTheReturnFactorInEveryPhysicsStep) {
    events.PointerDown(1, kStickCentre + glm::vec2(65, 0));
    Frame();
    Frame();
    Frame();
    ExpectNear(stick->Coordinates(), {0.5f, 0}, "held: no return");
    events.PointerUp(1, kStickCentre + glm::vec2(65, 0));
    // Cleared after the release and before any frame, so that seen[0] belongs to the first physics
    // tick of the return.
    probe->seen.clear();
    while (probe->seen.size() < 4) Frame();
    // Powers of 0.7. Starting from 0.5, the move vector's x reads 0.35, 0.245, 0.1715 and 0.12005
    // in turn.
    const float fraction[] = {0.7f, 0.49f, 0.343f, 0.2401f};
    for (int step = 0; step < 4; ++step)
        EXPECT_NEAR(probe->seen[step].x, 0.5f * fraction[step], 1e-5) << step;

    // A new press during the return stops it at once.
    events.PointerDown(1, kStickCentre + glm::vec2(65, 0));
    // If the return were still running, any physics tick in these frames would pull the value
    // below 0.5.
    for (int i = 0; i < 6; ++i) Frame();
    ExpectNear(stick->Coordinates(), {0.5f, 0}, "pressed again");
}

TEST_F(TouchControls, DisabledStickIsInvisibleAndTakesNoTouchesUntilEnabledAtTheNextPhysicsTick) {
    stick->Enable(false);
    // Disabling shows only after a physics tick, just as enabling does below.
    Frame(Time::kFixedStep);
    auto* group = On<CanvasGroup>("/Controls/Stick");
    EXPECT_EQ(group->alpha, 0);
    events.PointerDown(1, kStickCentre + glm::vec2(65, 0));
    events.PointerUp(1, kStickCentre + glm::vec2(65, 0));
    Frame(Time::kFixedStep);
    EXPECT_FALSE(stick->IsPressed());
    // The move vector tells more than IsPressed, as the finger is already up. A press that had
    // been taken would have put the knob at 0.5, and one step of return would still leave 0.35.
    EXPECT_EQ(input->MoveInput(), glm::vec3(0));

    stick->Enable(true);
    EXPECT_EQ(group->alpha, 0);  // not before the physics tick
    Frame(Time::kFixedStep);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    events.PointerDown(1, kStickCentre + glm::vec2(65, 0));
    Frame(Time::kFixedStep);
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(TouchControls, CrouchFlipsAtEachPressAndHoldingChangesNothing) {
    glm::vec2 crouch = Centre("/Controls/Crouch");
    events.PointerDown(2, crouch);
    // Held over several frames because a flip per frame would read true, false, true and fail at
    // the second pass.
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_TRUE(input->Crouch()) << i;
    }
    events.PointerUp(2, crouch);
    Frame();
    EXPECT_TRUE(input->Crouch());
    // The second press turns crouching off, and the release after it must leave it off.
    events.PointerDown(2, crouch);
    Frame();
    EXPECT_FALSE(input->Crouch());
    events.PointerUp(2, crouch);
    Frame();
    EXPECT_FALSE(input->Crouch());
}

TEST_F(TouchControls, PressAndReleasePulsesLastExactlyOneFrame) {
    FP_Button* reload = ButtonAt("/Controls/Reload");
    glm::vec2 at = Centre("/Controls/Reload");
    std::vector<bool> pressed, releasedPulse, reloadRead;
    // Reads after the frame, so each entry is what a reader sees once that frame's ticks are done.
    // The three lists stay in step, index by index.
    auto record = [&] {
        Frame();
        pressed.push_back(reload->OnPress());
        releasedPulse.push_back(reload->OnRelease());
        reloadRead.push_back(input->Reload());
    };
    events.PointerDown(0, at);
    record();
    record();
    record();
    events.PointerUp(0, at);
    record();
    record();
    record();
    EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(releasedPulse, (std::vector<bool>{false, false, false, true, false, false}));
    // Reloading follows the release of the button, not the press: it is true only in the fourth
    // frame.
    EXPECT_EQ(reloadRead, releasedPulse);
}

// Each finger has its own pointer number, so three buttons can be held at once and let go
// separately. Jump is set not interactable in the scene, yet it still reads as held; only its
// alpha stays at the idle 0.5.
TEST_F(TouchControls, HeldButtonsReadWhileHeldAndTheShotButtonGivesItsDrag) {
    glm::vec2 run = Centre("/Controls/Run"), jump = Centre("/Controls/Jump"), shot = Centre("/Controls/Shot");
    events.PointerDown(1, run);
    events.PointerDown(2, jump);
    events.PointerDown(3, shot);
    Frame();
    EXPECT_TRUE(input->Run());
    EXPECT_TRUE(input->Jump());
    EXPECT_TRUE(input->Shoot());
    EXPECT_FLOAT_EQ(On<CanvasGroup>("/Controls/Run")->alpha, 1);
    EXPECT_FLOAT_EQ(On<CanvasGroup>("/Controls/Jump")->alpha, 0.5f);  // not interactable: alpha kept
    ExpectNear(input->LookInput(), {0, 0}, "buttons lie over the look pad and take its touches");

    // The drag is measured in pixels from the press point, and a frame without movement brings it
    // back to zero even though the finger is still down.
    events.PointerMove(3, shot + glm::vec2(-12, 7));
    Frame();
    ExpectNear(input->ShotInput(), {-12, 7}, "shot drag");
    Frame();
    ExpectNear(input->ShotInput(), {0, 0}, "shot drag stopped");

    events.PointerUp(1, run);
    events.PointerUp(2, jump);
    events.PointerUp(3, shot + glm::vec2(-12, 7));
    Frame();
    EXPECT_FALSE(input->Run());
    EXPECT_FALSE(input->Jump());
    EXPECT_FALSE(input->Shoot());
    EXPECT_FLOAT_EQ(On<CanvasGroup>("/Controls/Run")->alpha, 0.5f);
}

TEST_F(TouchControls, DynamicButtonFollowsTheFingerAndReturnsOnRelease) {
    auto* rect = On<UIRect>("/Controls/Wander");
    // Kept in layout units, as the scene gave it, while PivotPoint below is in screen pixels.
    glm::vec2 layoutPosition = rect->anchoredPosition;
    events.PointerDown(4, Centre("/Controls/Wander"));
    events.PointerMove(4, {700, 300});
    Frame();
    ExpectNear(rect->PivotPoint(), {700, 300}, "under the finger");
    events.PointerMove(4, {720, 500});
    Frame();
    ExpectNear(rect->PivotPoint(), {720, 500}, "still under the finger");
    events.PointerUp(4, {720, 500});
    Frame();
    // Compared exactly, without a tolerance: the button must be back at the very position it
    // started from.
    EXPECT_EQ(rect->anchoredPosition, layoutPosition);
}

// Covers two cases: an FP_Input whose controls were never assigned, and one whose controls are
// destroyed while fingers are still on them.
TEST_F(TouchControls, MissingOrDestroyedControlsGiveNeutralResults) {
    auto* bare = world.CreateObject("Bare")->AddComponent<FP_Input>();
    events.PointerDown(1, kStickCentre + glm::vec2(65, 0));
    events.PointerDown(2, Centre("/Controls/Run"));
    events.PointerDown(3, Centre("/Controls/Crouch"));
    Frame();
    // Fatal on purpose: if the press had not arrived, the false values after the destruction would
    // prove nothing.
    ASSERT_TRUE(input->Run());
    EXPECT_EQ(bare->MoveInput(), glm::vec3(0));
    EXPECT_EQ(bare->LookInput(), glm::vec2(0));
    EXPECT_EQ(bare->ShotInput(), glm::vec2(0));
    EXPECT_FALSE(bare->Shoot() || bare->Reload() || bare->Run() || bare->Jump() || bare->Crouch());

    world.Destroy(world.FindPath("/Controls/Stick"));
    world.Destroy(world.FindPath("/Controls/Run"));
    world.Destroy(world.FindPath("/Controls/Crouch"));
    Frame();
    EXPECT_EQ(input->MoveInput(), glm::vec3(0));
    EXPECT_FALSE(input->Run());
    // The single press had switched crouching on, so this also checks that the flipped state does
    // not outlive its button.
    EXPECT_FALSE(input->Crouch());
}

TEST_F(TouchControls, StickOnNoLayerKeepsItsKnobWhereItIs) {
    SceneObject* base = world.CreateObject("LooseStick");
    base->AddComponent<UIRect>();
    SceneObject* knob = world.CreateObject("Knob", base);
    auto* knobRect = knob->AddComponent<UIRect>();
    // Set away from zero, so that the knob has a position of its own to keep.
    knobRect->anchoredPosition = {10, 0};
    auto* loose = base->AddComponent<FP_Joystick>();
    // Assigned before the first frame, in which the stick starts.
    loose->stick = knobRect;
    Frame();
    // Taken after the start, so that the comparison covers the press alone.
    glm::vec2 before = knobRect->anchoredPosition;
    PointerEvent press;  // delivered by hand: the event system reaches only what is on a layer
    press.position = {600, 600};
    loose->OnPointerDown(press);
    EXPECT_TRUE(loose->IsPressed());
    EXPECT_EQ(knobRect->anchoredPosition, before);
}

TEST_F(TouchControls, RotateTurnsTowardTheStickOnTheGround) {
    SceneObject* turned = world.CreateObject("Turned");
    stick->Rotate(turned, 1000);  // the stick at rest: nothing happens
    EXPECT_NEAR(glm::length(turned->Forward() - glm::vec3(0, 0, 1)), 0, 1e-4);
    events.PointerDown(1, kStickCentre);
    // 260 pixels is twice the radius, so the coordinates are held at (1, 0), which on the ground
    // points along positive x.
    events.PointerMove(1, kStickCentre + glm::vec2(260, 0));
    Frame();
    stick->Rotate(turned, 1 / Time::DeltaTime());  // the whole way in one frame
    EXPECT_NEAR(glm::length(turned->Forward() - glm::vec3(1, 0, 0)), 0, 1e-4);
}

}  // namespace
