/*
 * Puts the player in a level and checks the camera look from input to view: yaw on the body, pitch
 * on the head, bob on the camera. CameraLook runs a first frame and lands the player, while tests
 * that store settings or examine the start use PlayerLevel directly, because no frame has run
 * there yet. Later tests cover forced turns: one toward a monster suspends the look and returns
 * it, while death turns and falls end in a game-over request. Private state is read by name
 * through Field and FieldValue, so renaming a member of the look also breaks tests here.
 */
#include <cmath>

#include "engine/core/StoredSettings.h"
#include "player/PlayerLevel.h"
#include "player/Rotations.h"

using namespace engine;

namespace {

// Builds a silent clip at 1000 samples a second, so the default 0.2 seconds is 200 zero samples.
// The name is what oneShots records when the clip is played.
std::shared_ptr<const SoundClip> Clip(const std::string& name, float seconds = 0.2f) {
    return SoundClip::FromSamples(name, 1000, std::vector<std::int16_t>(static_cast<int>(seconds * 1000), 0));
}

struct CameraLook : PlayerLevel {
    CameraLook() {
        // The first frame starts the components, and landing keeps the fall from the starting
        // height out of each test's measurements.
        Frames(1);
        Land();
    }
    // A drag on the look pad by that many pixels in one frame, then the finger held still.
    void DragLookPad(glm::vec2 pixels) {
        glm::vec2 at{900, 400};
        events.PointerDown(kLookFinger, at);
        Frames(1);
        events.PointerMove(kLookFinger, at + pixels);
        // Smoothing spreads one movement over many frames. Lifting the finger sooner could cut off
        // part of the turn the tests expect.
        Frames(60);
        events.PointerUp(kLookFinger, at + pixels);
        Frames(1);
    }
    // In the look, rotationY is the up and down angle, positive upward. It is not the body's yaw.
    float Pitch() const { return look->rotationY; }
    SceneObject* Camera() { return world.FindPath("/Player/Head/Camera"); }
};

TEST_F(CameraLook, AFingerDraggedOnTheLookPadTurnsTheBodyBySensitivityTenthsOfItsPixels) {
    float yaw = Yaw();
    DragLookPad({50, 0});
    EXPECT_NEAR(TurnedSince(yaw), 10, 1e-3);  // 50 pixels at sensitivity 2, spread by the smoothing
    DragLookPad({0, 30});
    EXPECT_NEAR(Pitch(), 6, 1e-3);  // up the screen raises the view
    // A raised view is a negative rotation about x, and Euler angles are read from 0 to 360, so 6
    // degrees up appears as 354.
    EXPECT_NEAR(head->LocalEulerAngles().x, 360 - 6, 1e-3);
}

TEST_F(CameraLook, ThePitchNeverLeavesItsLimits) {
    // Each drag goes well past its limit. At sensitivity 2, 2000 pixels would be 400 degrees and
    // stop at 60, and 400 pixels would be 80 and stop at 35.
    struct Case {
        float minimumY, maximumY, pixels, pitch;
    } cases[] = {{-60, 60, 2000, 60}, {-60, 60, -5000, -60}, {-35, 35, 400, 35}, {-90, 90, -2000, -90}};
    for (auto& c : cases) {
        look->minimumY = c.minimumY;
        look->maximumY = c.maximumY;
        // The pitch left by the previous case could lie outside the new limits.
        look->rotationY = 0;
        glm::vec2 at{900, 400};
        events.PointerDown(kLookFinger, at);
        Frames(1);
        // The drag comes in ten parts so that the limits are checked while the pitch is moving,
        // not only where it ends.
        for (int i = 1; i <= 10; ++i) {
            events.PointerMove(kLookFinger, at + glm::vec2(0, c.pixels * i / 10));
            Frames(1);
            EXPECT_GE(Pitch(), c.minimumY);
            EXPECT_LE(Pitch(), c.maximumY);
        }
        Frames(30);
        EXPECT_FLOAT_EQ(Pitch(), c.pitch);
        events.PointerUp(kLookFinger, at + glm::vec2(0, c.pixels));
        Frames(10);
    }
}

TEST_F(CameraLook, TuningOutsideItsRangesIsBroughtIntoThem) {
    // The object is built outside the world so that its values are already out of range when
    // Attach brings it in, which is when they are corrected.
    auto detached = std::make_unique<SceneObject>("Other");
    auto* other = detached->AddComponent<FP_CameraLook>();
    other->minimumY = -120;
    other->maximumY = 20;
    other->headBob.BobHeight = 1.5f;
    world.Attach(std::move(detached));
    EXPECT_EQ(other->minimumY, -90);
    // A maximum of 20 is raised to 35, since the upper limit has a smallest allowed value as well
    // as a largest.
    EXPECT_EQ(other->maximumY, 35);
    EXPECT_EQ(other->headBob.BobHeight, 1);
    EXPECT_TRUE(
        Logged("[warning] FP_CameraLook on /Other: minimumY -120 is outside -90 to -35; -90 is used."));
    EXPECT_TRUE(
        Logged("[warning] FP_CameraLook on /Other: headBob.BobHeight 1.5 is outside 0 to 1; 1 is used."));
}

TEST_F(CameraLook, WithoutTouchLookTheMouseAxesCountTenfold) {
    player->GetComponent<FP_Input>()->UseMobileInput = false;
    float yaw = Yaw();
    input.MouseMove({1, 0});
    Frames(1);
    // One mouse unit counts as 10, and the look turns by a tenth of input times sensitivity: 10 x
    // 2 / 10 is the 2 degrees expected below.
    EXPECT_EQ(Field(*look, "InputX"), "10");
    Frames(60);
    // A mouse movement lasts one frame, so the input has to fall back to 0 by itself.
    EXPECT_EQ(Field(*look, "InputX"), "0");
    EXPECT_NEAR(TurnedSince(yaw), 2, 1e-3);  // one unit gives the sensitivity in degrees
    input.MouseMove({0, -3});
    Frames(60);
    EXPECT_NEAR(Pitch(), -6, 1e-3);
}

TEST_F(CameraLook, HoldingTheShootButtonLooksAtItsOwnSensitivityAndItsDragTurnsTheView) {
    // Differs from the look sensitivity of 2, so the drag shows which one was used: 50 pixels to
    // the left give 5 degrees, not 10.
    look->ShootSensitivity = 1;
    glm::vec2 shot = Centre("/Controls/Shot");
    events.PointerDown(kButtonFinger, shot);
    // The sensitivity changes on the frame after the press, so the drag must wait for it.
    Frames(1);
    EXPECT_EQ(Field(*look, "sensitivity"), "1");
    float yaw = Yaw();
    events.PointerMove(kButtonFinger, shot + glm::vec2(-50, 0));
    Frames(60);
    EXPECT_NEAR(TurnedSince(yaw), -5, 1e-3);
    events.PointerUp(kButtonFinger, shot + glm::vec2(-50, 0));
    Frames(1);
    EXPECT_EQ(Field(*look, "sensitivity"), "2");
}

using StoredSensitivity = PlayerLevel;

// This fixture has run no frame yet, so the value is stored before the look starts and reads it.
TEST_F(StoredSensitivity, IsTheLookSensitivityFromTheFirstFrame) {
    StoredSettings::SetFloat("MouseSensivity", 3.5f);
    Frames(1);
    EXPECT_EQ(look->LookSensitivity, 3.5f);
    EXPECT_EQ(Field(*look, "sensitivity"), "3.5");
}

TEST_F(StoredSensitivity, LeavesTheSceneValueWhenNothingIsStored) {
    look->LookSensitivity = 2.5f;
    Frames(1);
    EXPECT_EQ(look->LookSensitivity, 2.5f);
}

// The parameter pairs a scene name, which the level is built with, and whether the lamp should
// come on.
struct SceneLight : PlayerLevel, ::testing::WithParamInterface<std::pair<const char*, bool>> {
    SceneLight() : PlayerLevel(GetParam().first) {}
};

TEST_P(SceneLight, IsSwitchedOnAtStartOnlyInTheSceneNamedEscena2) {
    auto* lamp = world.FindPath("/Lamp")->GetComponent<Light>();
    // The lamp is off before the first frame, so finding it on afterwards means that the start
    // switched it on.
    EXPECT_FALSE(lamp->Enabled());
    Frames(1);
    EXPECT_EQ(lamp->Enabled(), GetParam().second);
}

// The name has to match exactly: a small first letter or a trailing space leaves the lamp off.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneLight,
                         ::testing::Values(std::pair{"Escena2", true}, std::pair{"Escena3", false},
                                           std::pair{"escena2", false}, std::pair{"Escena2 ", false}));

TEST_F(CameraLook, WithoutControlThereIsNoLookButTheHeadStillBobs) {
    motion->canControl = false;
    // Both stick and drag are given, so the body's unchanged yaw shows that neither turned it
    // while control was off.
    HoldStick({0, kStickReach});
    DragLookPad({50, 0});
    EXPECT_NEAR(Yaw(), 0, 1e-3);
    motion->canControl = true;  // the motion stopped too: the body is moved by hand
    motion->SetEnabled(false);
    for (int i = 0; i < 50; ++i) {
        // Moving 6 x kStep in each step is a speed of 6 units a second, which the bob measures
        // from the body's position, not from the stick.
        player->SetPosition(player->Position() + glm::vec3(0, 0, 6 * kStep));
        Steps(1);
    }
    EXPECT_NEAR(FieldValue<float>(*look, "flatVelocity"), 6, 1e-3);
    // The camera rests at (0, 0, 0.1) in the head, so another position means that the bob has
    // moved it.
    EXPECT_NE(Camera()->LocalPosition(), glm::vec3(0, 0, 0.1f));
}

TEST_F(CameraLook, WalkingBobsTheCameraAboutItsPlace) {
    HoldStick({0, kStickReach});
    Steps(100);
    float xPos = FieldValue<float>(*look, "xPos"), yPos = FieldValue<float>(*look, "yPos");
    // The bob replaces x and y with xPos and yPos and leaves the resting depth of 0.1 alone.
    EXPECT_NEAR(glm::length(Camera()->LocalPosition() - glm::vec3(xPos, yPos, 0.1f)), 0, 1e-5);
    EXPECT_NEAR(FieldValue<float>(*look, "flatVelocity"), 6, 1e-3);
    EXPECT_GT(FieldValue<float>(*look, "headBobFade"), 0.8f);
    // At 6 units a second the stride is 1 + 6 x 0.35 longer: 1.5 x 3.1 units a cycle.
    float cycle = FieldValue<float>(*look, "headBobCycle");
    Steps(50);
    // Fifty steps are one second, in which the player covers 6 units. At 4.65 units a cycle that
    // advances the phase by about 1.29.
    EXPECT_NEAR(FieldValue<float>(*look, "headBobCycle") - cycle, 6 / (1.5f * 3.1f), 1e-3);
    glm::vec3 tilt = Camera()->LocalEulerAngles();
    EXPECT_NEAR(tilt.y, 0, 1e-3);
    float zTilt = FieldValue<float>(*look, "zTilt");
    // The angle is read from 0 to 360 while zTilt can be negative, so 359.5 and -0.5 have to count
    // as equal.
    EXPECT_NEAR(std::remainder(tilt.z - zTilt, 360.0f), 0, 1e-3);
}

TEST_F(CameraLook, WhenThePlayerStopsTheBobFadesAtOneASecondAndItsPhaseStands) {
    HoldStick({0, kStickReach});
    Steps(200);
    motion->canControl = false;  // the body stops dead
    // One step lets the look measure a speed of 0. The values to compare with are read only after
    // it, when the phase has stopped.
    Steps(1);
    ASSERT_EQ(FieldValue<float>(*look, "flatVelocity"), 0);
    float fade = FieldValue<float>(*look, "headBobFade");
    float cycle = FieldValue<float>(*look, "headBobCycle");
    float xPos = FieldValue<float>(*look, "xPos");
    Steps(50);
    // Each step takes away a kStep share of the fade: 0.98 to the power 50 is about 0.36, which is
    // why the next check uses 0.4.
    EXPECT_NEAR(FieldValue<float>(*look, "headBobFade"), fade * std::pow(1 - kStep, 50), 1e-4);
    EXPECT_LT(FieldValue<float>(*look, "headBobFade"), fade * 0.4f);
    EXPECT_EQ(FieldValue<float>(*look, "headBobCycle"), cycle);
    EXPECT_EQ(FieldValue<float>(*look, "xPos"), xPos);
    // The phase no longer moves, so the remaining tilt shrinks only because the fade does.
    EXPECT_NEAR(FieldValue<float>(*look, "zTilt"),
                FieldValue<float>(*look, "bobSwayFactor") * 0.5f * FieldValue<float>(*look, "headBobFade"),
                1e-6);
}

TEST_F(CameraLook, AJumpDipsTheViewOnTheSpringWhichComesToRest) {
    HoldButton("/Controls/Jump");
    // The dip is checked within two steps of the press, while the spring is still pushed down.
    Steps(2);
    LetGoOfButton("/Controls/Jump");
    EXPECT_LT(look->headBob.MainCamera->LocalPosition().y, -0.05f);
    EXPECT_GT(FieldValue<float>(*look, "xTilt"), 0.5f);
    Steps(300);
    // The spring has to settle at 0 and stay there, not go on with ever smaller swings.
    EXPECT_EQ(Field(*look, "springPos"), "0");
    EXPECT_EQ(Field(*look, "springVelocity"), "0");
}

TEST_F(CameraLook, TheCameraIsTaggedMainCameraWhenCreated) {
    EXPECT_EQ(Camera()->Tag(), "MainCamera");
    EXPECT_EQ(world.FindWithTag("MainCamera"), Camera());
}

TEST_F(CameraLook, ATurnTowardAMonsterSuspendsTheLookUntilTheBodyFacesIt) {
    look->TurnTowardsEnemy(player->Position() + glm::vec3(10, 10, 0));  // up to the right
    EXPECT_TRUE(look->isTurning);
    EXPECT_FALSE(look->Enabled());
    EXPECT_TRUE(Logged("[info]  Camara Desactivada"));
    // Taken before the stick is held, so any bob during the turn would show as a difference.
    glm::vec3 bobbed = Camera()->LocalPosition();
    HoldStick({0, kStickReach});
    int frames = 0;
    // The limit makes a turn that never ends fail the checks below instead of hanging the test.
    while (look->isTurning && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(look->Enabled());
    EXPECT_TRUE(Logged("[info]  Camara Activada true"));
    glm::vec3 facing = glm::normalize(glm::vec3(1, 1, 0));
    EXPECT_NEAR(glm::length(player->Forward() - facing), 0, 0.1);  // the motion levels it again after
    EXPECT_EQ(Camera()->LocalPosition(), bobbed);  // no head bob during the turn, though the body walked
}

TEST_F(CameraLook, ASecondMonsterTurningThePlayerDuringTheFirstTurnGivesTheLookBackFacingTheSecond) {
    look->TurnTowardsEnemy(player->Position() + glm::vec3(10, 0, 0));
    int frames = 0;
    // Waits until the body faces the first monster, which comes before the look is handed back.
    while (glm::length(player->Forward() - glm::vec3(1, 0, 0)) > 1e-4f && frames < 200) {
        Frames(1);
        ++frames;
    }
    Frames(2);
    ASSERT_TRUE(look->isTurning) << "facing the first, the look waits a moment before it comes back";
    // This request falls into the first turn's closing wait. If that wait still ran to its end,
    // the look would return before the second monster is faced.
    look->TurnTowardsEnemy(player->Position() + glm::vec3(0, 0, -10));
    frames = 0;
    while (look->isTurning && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(look->Enabled());
    EXPECT_NEAR(glm::length(player->Forward() - glm::vec3(0, 0, -1)), 0, 0.05f);
}

TEST_F(CameraLook, ATurnAlreadyWithinADegreeEndsAtOnceAndGivesTheLookBackAfterAFifteenthOfASecond) {
    glm::vec3 ahead = player->Position() + glm::vec3(0.01f, 0, 10);  // 0.06 degrees off
    glm::quat target = rotations::LookRotation(ahead - player->Position());
    look->TurnTowardsEnemy(ahead);
    // Being under one degree off, the body takes the exact target rotation inside the call, before
    // any frame runs.
    EXPECT_EQ(player->Rotation(), target);
    int frames = 0;
    while (!look->Enabled() && frames < 60) {
        Frames(1);
        ++frames;
    }
    // Only the closing wait of 0.15 seconds is left. It is counted in whole frames, so it may be
    // off by one.
    EXPECT_NEAR(frames * kFrame, 0.15f, kFrame);
    EXPECT_FALSE(look->isTurning);
}

TEST_F(CameraLook, AfterTheKillFlagATurnRequestDoesNothing) {
    // The flag makes later requests return without a trace: no turn, no log line and no loss of
    // the look.
    look->EstoyMuerto();
    glm::quat rotation = player->Rotation();
    look->TurnTowardsEnemy(player->Position() + glm::vec3(10, 0, 0));
    Frames(30);
    EXPECT_FALSE(look->isTurning);
    EXPECT_TRUE(look->Enabled());
    EXPECT_FALSE(Logged("[info]  Camara Desactivada"));
    EXPECT_EQ(player->Rotation(), rotation);
}

TEST_F(CameraLook, KilledDuringATurnTheLookStaysOff) {
    look->TurnTowardsEnemy(player->Position() + glm::vec3(10, 0, 0));
    look->EstoyMuerto();
    // Long enough for an ordinary turn to finish. With the flag set, the ending that would give
    // the look back does not happen, so isTurning stays true.
    Frames(120);
    EXPECT_TRUE(look->isTurning);
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(Logged("[info]  Camara Activada true"));
}

TEST_F(CameraLook, AHalfTurnToTheKillTakesAbout37FramesAndTheGameOverFollowsOneFrameLater) {
    look->EstoyMuerto();
    glm::vec3 behind = player->Position() + glm::vec3(0, 0, -10);
    glm::quat target = rotations::LookRotation(behind - player->Position());
    look->TurnTowardsEnemyDead(behind);
    EXPECT_FALSE(motion->Enabled());
    EXPECT_TRUE(look->Enabled());  // the look goes on during the kill turn
    // facing keeps the first frame at which the rotation equals the target exactly, and -1 means
    // that has not happened yet.
    int frames = 0, facing = -1;
    while (!GameOverRequested() && frames < 100) {
        Frames(1);
        ++frames;
        if (facing < 0 && player->Rotation() == target) facing = frames;
    }
    EXPECT_NEAR(facing, 37, 1);
    // The game over is asked for on the frame after the body faces the killer, not on the same
    // one.
    EXPECT_EQ(frames, facing + 1);
    EXPECT_EQ(transition->customFadeOutDuration, 1);
    EXPECT_FALSE(transition->showAd);
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(motion->Enabled());
    EXPECT_FALSE(footsteps->Enabled());
    EXPECT_TRUE(look->isTurning);
}

TEST_F(CameraLook, AFallPlaysItsSoundAndAsksForTheGameOverHalfASecondLater) {
    // At 1.2 seconds the clip outlasts the half-second delay, so the game over cannot be waiting
    // for the sound to end.
    look->caeSonido = Clip("fall", 1.2f);
    look->GameOverPorCaida();
    EXPECT_EQ(oneShots, std::vector<std::string>{"fall"});
    HoldStick({0, kStickReach});
    // Control is taken away only when the game over is asked for, so the held stick must keep
    // moving the body until then.
    float z = player->Position().z;
    int frames = 0;
    while (!GameOverRequested() && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.5f, kFrame);
    EXPECT_GT(player->Position().z, z + 2);  // the player still walked meanwhile
    EXPECT_EQ(transition->customFadeOutDuration, 1);
    EXPECT_FALSE(transition->showAd);
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(motion->Enabled());
    EXPECT_FALSE(footsteps->Enabled());
}

TEST_F(CameraLook, WithoutATransitionControllerTheDeathSaysSoAndStillEndsThePlay) {
    world.DestroyNow(&transition->Owner());
    look->GameOverPorCaida();
    // Lets the half-second delay pass, since the missing controller is reported only when the game
    // over is due.
    Frames(40);
    EXPECT_TRUE(
        Logged("[error] FP_CameraLook: the scene has no FadeControllerDEMO2; the game-over scene cannot be "
               "asked for."));
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(motion->Enabled());
}

TEST_F(CameraLook, ALookAloneOnAnObjectGetsASoundEmitterAndSaysWhatItLacks) {
    SceneObject* other = world.CreateObject("Other");
    auto* alone = other->AddComponent<FP_CameraLook>();
    Frames(1);
    // The look adds the emitter itself when it starts and finds none on its object.
    EXPECT_NE(other->GetComponent<SoundEmitter>(), nullptr);
    EXPECT_TRUE(Logged("[warning] FP_CameraLook on /Other has no PlayerHead: the view cannot pitch."));
    // A forced turn rotates the object itself, so it works and ends without a head, a body or an
    // input.
    alone->TurnTowardsEnemy(other->Position() + glm::vec3(0, 0, -5));
    Frames(60);
    EXPECT_NEAR(glm::length(other->Forward() - glm::vec3(0, 0, -1)), 0, 1e-4);
    EXPECT_TRUE(alone->Enabled());
}

// A mouse axis beyond any number, a move or a place that is NaN: the player stays a finite thing.
TEST_F(CameraLook, WhatIsNotAFiniteNumberNeitherTurnsNorMovesThePlayer) {
    auto finite = [](glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    player->GetComponent<FP_Input>()->UseMobileInput = false;
    glm::vec3 place = player->Position();
    float yaw = Yaw();
    for (int i = 0; i < 5; ++i) {
        // 3e38 still fits in a float, but the tenfold mouse factor takes it past the largest,
        // about 3.4e38, and makes it infinite.
        input.MouseMove({3e38f, 0});
        Frames(1);
    }
    EXPECT_TRUE(finite(player->Position()));
    EXPECT_TRUE(finite(player->EulerAngles()));
    EXPECT_TRUE(finite(head->EulerAngles()));
    EXPECT_NEAR(TurnedSince(yaw), 0, 1e-3);
    // Five bad frames give one warning, so a broken input device does not flood the log.
    EXPECT_EQ(LinesStarting("[warning] FP_CameraLook refused a turn that is not a finite number").size(), 1u);

    // The bad values come by both routes, as moves of the character body and as a position set on
    // the object.
    body->Move(glm::vec3(std::nanf(""), 0, 0));
    body->Move(glm::vec3(0, INFINITY, 0));
    player->SetPosition(glm::vec3(std::nanf(""), 1, 0));
    Frames(10);
    // Setting a finite place again has to bring the player back, which fails if a NaN was kept
    // anywhere in the body.
    player->SetPosition(place);
    Frames(10);
    EXPECT_TRUE(finite(player->Position()));
    EXPECT_NEAR(glm::length(player->Position() - place), 0, 0.05f);
    EXPECT_EQ(LinesStarting("[warning] CharacterBody of /Player refused").size(), 1u);
    // The character body has to stop the bad values before they reach the physics, which would log
    // its own warning.
    EXPECT_TRUE(LinesStarting("[warning] Physics:").empty());
}

}  // namespace

namespace {

// The player's look settings from the menu, stored before the level starts.
struct PlayerLookSettings : PlayerLevel {
    // The look reads these keys when it starts, so they are all stored before the first frame.
    PlayerLookSettings() {
        StoredSettings::SetFloat("XSensitivity", 2);
        StoredSettings::SetFloat("YSensitivity", 0.5f);
        StoredSettings::SetInt("Inverted", 1);
        StoredSettings::SetFloat("MouseSmoothing", 0);
        StoredSettings::SetInt("CameraEffects", 0);
        Frames(1);
        Land();
    }
};

TEST_F(PlayerLookSettings, InvertedLookAxisSpeedsSmoothingAndSwayReachTheCameraOnTouchAndMouse) {
    // A stored smoothing of 0 becomes a Smooth of 60, and switching the camera effects off sets
    // the bob's height and sway to 0.
    EXPECT_EQ(look->Smooth, 60);
    EXPECT_EQ(look->headBob.BobHeight, 0);
    EXPECT_EQ(look->headBob.BobSwayAngle, 0);
    float yaw = Yaw();
    glm::vec2 at{900, 400};
    events.PointerDown(kLookFinger, at);
    Frames(1);
    events.PointerMove(kLookFinger, at + glm::vec2(50, 30));
    Frames(30);
    events.PointerUp(kLookFinger, at + glm::vec2(50, 30));
    Frames(1);
    // The base turn is 50 x 2 / 10 = 10, doubled by the x setting. The pitch is 30 x 2 / 10 = 6,
    // halved by the y setting and then inverted to -3.
    EXPECT_NEAR(TurnedSince(yaw), 20, 1e-3);  // twice the turn
    EXPECT_NEAR(look->rotationY, -3, 1e-3);   // half the pitch, up for down

    player->GetComponent<FP_Input>()->UseMobileInput = false;
    yaw = Yaw();
    input.MouseMove({1, -4});
    Frames(30);
    EXPECT_NEAR(TurnedSince(yaw), 4, 1e-3);
    // The pitch continues from -3: -4 units give -8 degrees at sensitivity 2, halved to -4 and
    // inverted to 4, which ends at 1.
    EXPECT_NEAR(look->rotationY, 1, 1e-3);  // a mouse moved down raises the inverted view
}

}  // namespace
