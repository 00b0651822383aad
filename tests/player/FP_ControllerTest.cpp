#include <cmath>

#include "player/PlayerLevel.h"

using namespace engine;

namespace {

struct CharacterMotion : PlayerLevel {
    CharacterMotion() { Land(); }
};

TEST_F(CharacterMotion, StartTakesTheBodysMeasures) {
    EXPECT_EQ(Field(*motion, "defaultHeight"), "2");
    EXPECT_EQ(Field(*motion, "minCrouchHeight"), "1");
    EXPECT_EQ(Field(*motion, "rayDistance"), "1.5");
    EXPECT_EQ(Field(*motion, "slideLimit"), "44.9");
    EXPECT_EQ(Field(*motion, "speed"), "6");
    EXPECT_EQ(Field(*motion, "controller"), "/Player:CharacterBody");
    EXPECT_EQ(Field(*motion, "cameraLook"), "/Player:FP_CameraLook");
}

TEST_F(CharacterMotion, WithoutInputAGroundedBodySinksByGravityTimesStepSquaredAndStaysGrounded) {
    float height = player->Position().y;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        ASSERT_TRUE(motion->IsGrounded()) << i;
        // 20 x 0.02 a second: 0.008 a step.
        EXPECT_NEAR(glm::length(FieldValue<glm::vec3>(*motion, "moveDirection") - glm::vec3(0, -0.4f, 0)), 0,
                    1e-6);
    }
    EXPECT_NEAR(player->Position().y, height, 1e-4);
}

TEST_F(CharacterMotion, TheStickWalksTheBodyAtWalkingSpeedWhateverItsDirection) {
    struct Case {
        glm::vec2 finger;
        glm::vec3 heading;  // in the body's axes
    } cases[] = {
        {{0, kStickReach}, {0, 0, 1}},
        {{kStickReach, 0}, {1, 0, 0}},
        {{2 * kStickReach, 2 * kStickReach}, {0.70711f, 0, 0.70711f}},  // diagonal beyond the radius
        {{-kStickReach, -kStickReach}, {-0.70711f, 0, -0.70711f}},
    };
    for (auto& c : cases) {
        HoldStick(c.finger);
        Steps(5);
        glm::vec3 move = StepMove();
        EXPECT_NEAR(glm::length(Flat(move)), 6 * kStep, 1e-4) << c.heading.x << "," << c.heading.z;
        EXPECT_NEAR(glm::dot(glm::normalize(Flat(move)), c.heading), 1, 1e-4);
        LetGoOfStick();
        Steps(30);
    }
}

TEST_F(CharacterMotion, TheWayTheBodyFacesTurnsTheStickIntoTheWorld) {
    player->SetEulerAngles({0, 90, 0});  // facing +X
    HoldStick({0, kStickReach});
    Steps(5);
    glm::vec3 move = StepMove();
    EXPECT_NEAR(move.x, 6 * kStep, 1e-4);
    EXPECT_NEAR(move.z, 0, 1e-4);
}

TEST_F(CharacterMotion, AfterTheFingerLiftsTheBodyFollowsTheReturningKnob) {
    HoldStick({kStickReach, 0});
    Steps(5);
    LetGoOfStick();
    std::vector<float> moves;
    for (int i = 0; i < 5; ++i) moves.push_back(StepMove().x);
    // The knob, let go, comes back by 0.7 of where it was in every step, before the body reads it.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(moves[i], 6 * kStep * std::pow(0.7f, i + 1), 1e-4) << i;
}

TEST_F(CharacterMotion, RunningIsQuickerAndCrouchingSlower) {
    HoldStick({0, kStickReach});
    HoldButton("/Controls/Run");
    Steps(5);
    EXPECT_TRUE(motion->IsRunning());
    EXPECT_NEAR(glm::length(Flat(StepMove())), 11 * kStep, 1e-4);
    LetGoOfButton("/Controls/Run");
    Press("/Controls/Crouch");
    Steps(5);
    EXPECT_TRUE(motion->IsCrouching());
    EXPECT_FALSE(motion->IsRunning());
    EXPECT_NEAR(glm::length(Flat(StepMove())), 2 * kStep, 1e-4);

    // Running while crouched is walking crouched.
    HoldButton("/Controls/Run");
    Steps(5);
    EXPECT_FALSE(motion->IsRunning());
    EXPECT_NEAR(glm::length(Flat(StepMove())), 2 * kStep, 1e-4);
}

TEST_F(CharacterMotion, CrouchingShrinksTheCapsuleWithTheFeetKeptOnTheFloor) {
    Press("/Controls/Crouch");
    Steps(60);
    EXPECT_NEAR(body->height, 1, 1e-3);
    EXPECT_NEAR(body->center.y, -0.5f, 1e-3);
    EXPECT_NEAR(body->WorldBounds().Min().y, 0, 0.05);
    EXPECT_NEAR(head->LocalPosition().y, -0.25f, 1e-3);  // 0.25 under the crouched top
    Press("/Controls/Crouch");
    Steps(60);
    EXPECT_NEAR(body->height, 2, 1e-3);
    EXPECT_NEAR(body->center.y, 0, 1e-3);
    EXPECT_NEAR(head->LocalPosition().y, 0.75f, 1e-3);
}

TEST_F(CharacterMotion, UnderALowCeilingTheBodyStaysCrouchedAndSlowUntilThereIsRoom) {
    Box("LowCeiling", {0, 2.4f, 6}, {6, 2, 6});  // its underside 1.4 above the floor, from z = 3 to 9
    Press("/Controls/Crouch");
    HoldStick({0, kStickReach});
    while (player->Position().z < 5) Steps(1);
    LetGoOfStick();
    Press("/Controls/Crouch");  // toggled off under the ceiling
    Steps(60);
    EXPECT_FALSE(motion->IsCrouching());
    EXPECT_NEAR(body->height, 1, 1e-3);
    HoldStick({0, kStickReach});
    Steps(5);
    EXPECT_NEAR(FlatSpeed(), 2, 1e-3);
    EXPECT_EQ(Field(*motion, "speed"), "2");

    while (player->Position().z < 10.5f) Steps(1);  // out from under it: the body stands and walks
    Steps(30);
    EXPECT_NEAR(body->height, 2, 1e-3);
    EXPECT_NEAR(FlatSpeed(), 6, 1e-3);
}

struct CrouchHeight : PlayerLevel, ::testing::WithParamInterface<std::pair<float, const char*>> {};

TEST_P(CrouchHeight, IsNeverLessThanTheCapsulesDiameter) {
    motion->crouchHeight = GetParam().first;
    Steps(1);
    EXPECT_EQ(Field(*motion, "minCrouchHeight"), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Heights, CrouchHeight,
                         ::testing::Values(std::pair{0.5f, "1"}, std::pair{0.0f, "1"}, std::pair{1.0f, "1"},
                                           std::pair{1.4f, "1.4"}));

// A slab whose slope starts at the origin and rises toward +X at the given angle, wide along Z.
struct SteepGround : PlayerLevel {
    void Ramp(float degrees) {
        glm::quat tilt = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
        glm::vec3 centre = tilt * glm::vec3(8, -0.5f, 0);
        Box("Ramp", centre, {16, 1, 40}, {0, 0, degrees});
    }
    // Puts the body just over the slope, 3 units up it.
    void PlaceOnRamp(float degrees) {
        float radians = glm::radians(degrees);
        glm::vec3 surface = 3.0f * glm::vec3(std::cos(radians), std::sin(radians), 0);
        player->SetPosition(surface + glm::vec3(0, 0.5f / std::cos(radians) + 0.5f + 0.03f, 0));
    }
    void StandOnRamp(float degrees) {
        Ramp(degrees);
        PlaceOnRamp(degrees);
        Steps(3);
        Land();
    }
};

TEST_F(SteepGround, ASlowBodySlidesOnlyWhereTheSlopeIsBeyondTheLimit) {
    struct Case {
        float degrees;
        bool slides;
    } cases[] = {{30, false}, {44.8f, false}, {44.95f, true}, {55, true}};
    for (auto& c : cases) {
        StandOnRamp(c.degrees);
        Steps(1);
        EXPECT_EQ(Field(*motion, "sliding"), c.slides ? "True" : "False") << c.degrees;
        world.DestroyNow(world.FindPath("/Ramp"));
    }
}

TEST_F(SteepGround, SlidingCarriesTheBodyDownTheSlope) {
    StandOnRamp(55);
    float startX = player->Position().x;
    int slid = 0;
    for (int i = 0; i < 25; ++i) {
        Steps(1);
        slid += Field(*motion, "sliding") == "True";
    }
    EXPECT_GT(slid, 0);
    EXPECT_LT(player->Position().x, startX - 0.5f);
}

TEST_F(SteepGround, ABodyFasterThanHalfTheWalkingSpeedDoesNotSlide) {
    Land();
    HoldStick({0, kStickReach});
    Steps(10);
    // Walking at full speed, the body is put on the slope, heading along it across its fall line.
    Ramp(55);
    PlaceOnRamp(55);
    for (int i = 0; i < 10; ++i) {
        ASSERT_GT(FlatSpeed(), 3) << i;
        Steps(1);
        EXPECT_EQ(Field(*motion, "sliding"), "False") << i;
    }
}

TEST_F(CharacterMotion, AJumpLiftsTheBodyByJumpForceTimesTheStepInItsStep) {
    HoldButton("/Controls/Jump");
    Steps(1);  // the button's press reaches the motion in this frame's tick, after its physics tick
    glm::vec3 move = StepMove();
    EXPECT_NEAR(move.y, 8 * kStep, 1e-4);
    EXPECT_FALSE(motion->IsGrounded());
    EXPECT_EQ(Field(*motion, "jumpTimer"), "0");
    // In the air the jump button does nothing; the body sinks by gravity x dt squared a step.
    move = StepMove();
    EXPECT_NEAR(move.y, -20 * kStep * kStep, 1e-5);
}

// With the jump button held for 200 steps: the steps in which the body left the ground and landed.
struct HeldJump : CharacterMotion {
    std::vector<int> takeOffs, landings;
    void HoldJumpFor200Steps() {
        HoldButton("/Controls/Jump");
        bool wasGrounded = true;
        for (int step = 0; step < 200; ++step) {
            Steps(1);
            bool grounded = motion->IsGrounded();
            if (wasGrounded && !grounded) takeOffs.push_back(step);
            if (!wasGrounded && grounded) landings.push_back(step);
            wasGrounded = grounded;
        }
    }
};

TEST_F(HeldJump, JumpsAgainOneGroundedStepAfterEachLanding) {
    HoldJumpFor200Steps();
    ASSERT_GE(takeOffs.size(), 3u);
    ASSERT_GE(landings.size(), 2u);
    for (std::size_t i = 0; i + 1 < takeOffs.size(); ++i) EXPECT_EQ(takeOffs[i + 1], landings[i] + 2) << i;
}

TEST_F(HeldJump, WaitsForTheCounterToReachTheAntiBunnyHopFactor) {
    SetField(*motion, "antiBunnyHopFactor", "10");
    HoldJumpFor200Steps();
    ASSERT_GE(takeOffs.size(), 2u);
    EXPECT_EQ(takeOffs[1], landings[0] + 11);
}

TEST_F(CharacterMotion, SwitchedOffOrWithoutControlTheBodyStaysPut) {
    HoldStick({0, kStickReach});
    Steps(3);
    for (bool viaField : {true, false}) {
        if (viaField)
            motion->canControl = false;
        else
            motion->SetEnabled(false);
        glm::vec3 at = player->Position();
        Steps(10);
        EXPECT_EQ(player->Position(), at) << viaField;
        motion->canControl = true;
        motion->SetEnabled(true);
    }
}

TEST_F(CharacterMotion, ATiltedBodyIsLevelledUnlessTheCameraTurnsIt) {
    glm::vec3 tilted = QuatFromEuler({30, 45, 0}) * glm::vec3(0, 1, 0);
    player->SetEulerAngles({30, 45, 0});
    Steps(60);
    EXPECT_NEAR(glm::length(player->Up() - glm::vec3(0, 1, 0)), 0, 1e-4);
    EXPECT_NEAR(Yaw(), 45, 0.01);

    look->isTurning = true;
    player->SetEulerAngles({30, 45, 0});
    Steps(30);
    EXPECT_NEAR(glm::length(player->Up() - tilted), 0, 1e-4);
}

TEST_F(CharacterMotion, WithoutAirControlTheBodyFallsAsAThrownThingDoes) {
    motion->airControl = false;
    Box("Ledge", {0, 2.5f, 20}, {4, 1, 4});  // its top 3 above the floor
    player->SetPosition({0, 4.1f, 19});
    Land();
    HoldStick({0, kStickReach});
    while (motion->IsGrounded()) Steps(1);  // walked off its far edge
    // The speed it left with is kept; the fall quickens by gravity x dt a step.
    glm::vec3 first = StepMove();
    EXPECT_NEAR(first.z, 6 * kStep, 1e-4);
    glm::vec3 second = StepMove();
    EXPECT_NEAR(second.z, 6 * kStep, 1e-4);
    EXPECT_NEAR(second.y - first.y, -20 * kStep * kStep, 1e-5);
    // Three metres down, once clear of the edge, take the half second they look like, not seconds of
    // drifting.
    int steps = 0;
    while (player->Position().y > 3.9f && steps < 500) Steps(1), ++steps;
    steps = 0;
    while (!motion->IsGrounded() && steps < 500) Steps(1), ++steps;
    EXPECT_LT(steps * kStep, 0.7f);
    EXPECT_NEAR(player->Position().y, 1.1f, 0.1f);
}

TEST_F(CharacterMotion, WithoutAirControlAJumpRisesAndComesDownOnAnArc) {
    motion->airControl = false;
    HoldButton("/Controls/Jump");
    Steps(1);  // the press reaches the motion after this frame's physics tick
    float start = player->Position().y;
    Steps(1);
    LetGoOfButton("/Controls/Jump");
    ASSERT_FALSE(motion->IsGrounded());
    float top = start;
    int steps = 0;
    while (!motion->IsGrounded() && steps < 500) Steps(1), ++steps, top = std::max(top, player->Position().y);
    // Jump force 8 against gravity 20: up for 0.4 s, about 1.6 m high, down again in as long.
    EXPECT_NEAR(top - start, 1.6f, 0.15f);
    EXPECT_NEAR(steps * kStep, 0.8f, 0.1f);
}

}  // namespace
