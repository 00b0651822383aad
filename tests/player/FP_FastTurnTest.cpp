/*
 * Turns the player by quick turns, started by direct calls, on-screen buttons or keys, and
 * measures the yaw gained. The fixture runs one frame before a test begins, then a turn is
 * followed frame by frame. The static FP_FastTurn::turn tells whether one is under way, so the
 * tests wait on it or check it rather than asking the component.
 */
#include "player/PlayerLevel.h"

using namespace engine;

namespace {

struct QuickTurn : PlayerLevel {
    QuickTurn() { Frames(1); }
    // Frames until the turn is over, with the yaw it reached.
    int FramesToFinish() {
        int frames = 0;
        // The cap ends the wait if a turn never finishes; the caller's check of the yaw then
        // fails.
        while (FP_FastTurn::turn && frames < 200) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(QuickTurn, AHalfTurnAt550DegreesASecondTakesAThirdOfASecond) {
    float yaw = Yaw();
    quickTurn->LeftTurn();
    EXPECT_TRUE(FP_FastTurn::turn);
    int frames = 0;
    glm::quat target = FieldValue<glm::quat>(*quickTurn, "targetRotation");
    while (player->Rotation() != target && frames < 100) {
        Frames(1);
        ++frames;
    }
    // 180 / 550 is 0.327 s, or 19.6 frames at 60 a second, so a whole number of frames can only
    // match to within one.
    EXPECT_NEAR(frames * kFrame, 180.0f / 550, kFrame);
    // Half a turn may come out as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(TurnedSince(yaw)), 180, 1e-3);
    // The flag may drop one frame after the target rotation is reached.
    Frames(1);
    EXPECT_FALSE(FP_FastTurn::turn);
}

TEST_F(QuickTurn, ButtonsAndKeysTurnEachTheirWay) {
    // With half turns, left and right would end at the same yaw; quarter turns tell them apart by
    // sign.
    quickTurn->turnAngle = 90;
    struct Case {
        std::function<void()> start;
        float degrees;
        const char* what;
    } cases[] = {
        {[&] { Press("/Controls/TurnLeft"); }, 90, "left button"},
        {[&] { Press("/Controls/TurnRight"); }, -90, "right button"},
        {[&] { input.KeyDown("q"), Frames(1), input.KeyUp("q"); }, 90, "Q"},
        {[&] { input.KeyDown("E"), Frames(1), input.KeyUp("E"); }, -90, "E"},
    };
    for (auto& c : cases) {
        float yaw = Yaw();
        c.start();
        FramesToFinish();
        EXPECT_NEAR(TurnedSince(yaw), c.degrees, 1e-3) << c.what;
    }
}

TEST_F(QuickTurn, ANewTurnDuringATurnStartsFromTheRotationReached) {
    quickTurn->turnAngle = 90;
    float yaw = Yaw();
    quickTurn->LeftTurn();
    Frames(5);
    float reached = TurnedSince(yaw);
    ASSERT_GT(reached, 10);
    ASSERT_LT(reached, 80);
    quickTurn->RightTurn();
    FramesToFinish();
    // If the left turn had reached 45, the right one ends at -45; counted from the left turn's
    // target of 90 it would end at 0.
    EXPECT_NEAR(TurnedSince(yaw), reached - 90, 1e-3);
}

TEST_F(QuickTurn, WithoutATargetNothingTurnsAndAMissingButtonIsNamed) {
    float yaw = Yaw();
    Frames(30);
    EXPECT_EQ(Yaw(), yaw);
    EXPECT_EQ(Field(*quickTurn, "targetRotation"), "(0, 0, 0, 0)");
    SceneObject* other = world.CreateObject("Other");
    other->AddComponent<FP_FastTurn>();
    Frames(1);
    EXPECT_TRUE(
        Logged("[warning] FP_FastTurn on /Other has no leftTurn button; the keys Q and E still turn."));
}

}  // namespace
