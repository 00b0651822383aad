/*
 * Steers the player's view: sideways input turns the body, vertical input pitches PlayerHead, and
 * the camera gets a bob and landing dips worked out from measured movement in the physics step.
 * OnCreated brings the tuning into range, then OnStarted reads the stored preferences and the
 * camera's resting place that the later steps build on. Routines sharing targetRotation turn the
 * body towards a monster. A living player's turn hands the look back at its end, while a dead
 * player's turn and a fall both end in RequestGameOver.
 */
#include "player/FP_CameraLook.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "menu/PlayerPreferences.h"
#include "player/FP_Controller.h"
#include "player/FP_Footsteps.h"
#include "player/Rotations.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_CameraLook)

namespace {

// The turn toward a monster is over once the body faces it to within this many degrees.
constexpr float kFacingDegrees = 1;
// How quickly the smoothed look follows its input, per second, at no smoothing and at the most.
constexpr float kSharpestFollow = 60, kSmoothestFollow = 5;

// A value that a scene set outside the range its tuning allows is brought into it.
void KeepInRange(float& value, float low, float high, const char* name, const SceneObject& owner) {
    // NaN fails both comparisons and so goes on to the next line, where it becomes the low limit,
    // since clamping a NaN would not remove it. A minimumY of -100 becomes -90.
    if (value >= low && value <= high) return;
    float limited = std::isnan(value) ? low : std::clamp(value, low, high);
    Log::Warning(Format("FP_CameraLook on {0}: {1} {2} is outside {3} to {4}; {5} is used.", owner.Path(),
                        name, value, low, high, limited));
    value = limited;
}

}  // namespace

void FP_CameraLook::HeadBob::Describe(Describer<HeadBob>& d) {
    d.Field("MainCamera", &HeadBob::MainCamera)
        .Field("BobFrequency", &HeadBob::BobFrequency)
        .Field("BobHeight", &HeadBob::BobHeight)
        .Field("BobSwayAngle", &HeadBob::BobSwayAngle)
        .Field("BobSideMovement", &HeadBob::BobSideMovement)
        .Field("heightSpeedMultiplier", &HeadBob::heightSpeedMultiplier)
        .Field("strideSpeedLengthen", &HeadBob::strideSpeedLengthen)
        .Field("jumpLandMove", &HeadBob::jumpLandMove)
        .Field("jumpLandTilt", &HeadBob::jumpLandTilt);
}

void FP_CameraLook::Describe(Describer<FP_CameraLook>& d) {
    d.Field("PlayerHead", &FP_CameraLook::PlayerHead)
        .Field("LookSensitivity", &FP_CameraLook::LookSensitivity)
        .Field("ShootSensitivity", &FP_CameraLook::ShootSensitivity)
        .Field("minimumY", &FP_CameraLook::minimumY)
        .Field("maximumY", &FP_CameraLook::maximumY)
        .Field("Smooth", &FP_CameraLook::Smooth)
        .Field("rotationY", &FP_CameraLook::rotationY)
        .Field("isTurning", &FP_CameraLook::isTurning)
        .Field("headBob", &FP_CameraLook::headBob)
        .Field("estoyMuerto", &FP_CameraLook::estoyMuerto)
        .Field("sceneLight", &FP_CameraLook::sceneLight)
        .Field("caeSonido", &FP_CameraLook::caeSonido)
        .Field("lookAxisScale", &FP_CameraLook::lookAxisScale)
        .Field("invertLook", &FP_CameraLook::invertLook)
        .Field("lookAt", &FP_CameraLook::lookAt)
        .Field("sensitivity", &FP_CameraLook::sensitivity)
        .Field("InputX", &FP_CameraLook::InputX)
        .Field("InputY", &FP_CameraLook::InputY)
        .Field("targetRotation", &FP_CameraLook::targetRotation)
        .Field("turnSpeed", &FP_CameraLook::turnSpeed)
        .Field("originalLocalPos", &FP_CameraLook::originalLocalPos)
        .Field("headBobCycle", &FP_CameraLook::headBobCycle)
        .Field("headBobFade", &FP_CameraLook::headBobFade)
        .Field("springPos", &FP_CameraLook::springPos)
        .Field("springVelocity", &FP_CameraLook::springVelocity)
        .Field("springElastic", &FP_CameraLook::springElastic)
        .Field("springDampen", &FP_CameraLook::springDampen)
        .Field("springVelocityThreshold", &FP_CameraLook::springVelocityThreshold)
        .Field("springPositionThreshold", &FP_CameraLook::springPositionThreshold)
        .Field("prevPosition", &FP_CameraLook::prevPosition)
        .Field("prevVelocity", &FP_CameraLook::prevVelocity)
        .Field("velocity", &FP_CameraLook::velocity)
        .Field("velocityChange", &FP_CameraLook::velocityChange)
        .Field("flatVelocity", &FP_CameraLook::flatVelocity)
        .Field("strideLengthen", &FP_CameraLook::strideLengthen)
        .Field("bobFactor", &FP_CameraLook::bobFactor)
        .Field("bobSwayFactor", &FP_CameraLook::bobSwayFactor)
        .Field("speedHeightFactor", &FP_CameraLook::speedHeightFactor)
        .Field("xPos", &FP_CameraLook::xPos)
        .Field("yPos", &FP_CameraLook::yPos)
        .Field("xTilt", &FP_CameraLook::xTilt)
        .Field("zTilt", &FP_CameraLook::zTilt)
        .Field("audioSource", &FP_CameraLook::audioSource)
        .Field("playerInput", &FP_CameraLook::playerInput)
        .Field("playerController", &FP_CameraLook::playerController)
        .Field("pasosScript", &FP_CameraLook::pasosScript)
        .Field("fadeController", &FP_CameraLook::fadeController)
        .Operation("TurnTowardsEnemy", &FP_CameraLook::TurnTowardsEnemy)
        .Operation("EstoyMuerto", &FP_CameraLook::EstoyMuerto)
        .Operation("TurnTowardsEnemyDead", &FP_CameraLook::TurnTowardsEnemyDead)
        .Operation("GameOverPorCaida", &FP_CameraLook::GameOverPorCaida)
        .Operation("SetSensitivity", &FP_CameraLook::SetSensitivity)
        .Operation("RotateTowardsTarget", &FP_CameraLook::RotateTowardsTarget)
        .Operation("RotateTowardsTargetDead", &FP_CameraLook::RotateTowardsTargetDead)
        .Operation("Cae", &FP_CameraLook::Cae);
}

// After this minimumY is at most -35 and maximumY at least 35, so the pitch clamp in Look has its
// limits in the right order.
void FP_CameraLook::OnCreated() {
    const SceneObject& owner = Owner();
    KeepInRange(minimumY, -90, -35, "minimumY", owner);
    KeepInRange(maximumY, 35, 90, "maximumY", owner);
    KeepInRange(headBob.BobFrequency, 0, 5, "headBob.BobFrequency", owner);
    KeepInRange(headBob.BobHeight, 0, 1, "headBob.BobHeight", owner);
    KeepInRange(headBob.BobSwayAngle, 0, 3, "headBob.BobSwayAngle", owner);
    KeepInRange(headBob.BobSideMovement, 0, 1, "headBob.BobSideMovement", owner);
    KeepInRange(headBob.heightSpeedMultiplier, 0, 1, "headBob.heightSpeedMultiplier", owner);
    KeepInRange(headBob.strideSpeedLengthen, 0, 1, "headBob.strideSpeedLengthen", owner);
    KeepInRange(headBob.jumpLandMove, 0, 5, "headBob.jumpLandMove", owner);
    KeepInRange(headBob.jumpLandTilt, 0, 20, "headBob.jumpLandTilt", owner);
    if (headBob.MainCamera)
        headBob.MainCamera->SetTag("MainCamera");
    else
        Log::Warning("FP_CameraLook on " + owner.Path() +
                     " has no headBob.MainCamera: the view does not bob.");
}

void FP_CameraLook::OnStarted() {
    SceneObject& owner = Owner();
    playerController = GetComponent<FP_Controller>();
    playerInput = GetComponent<FP_Input>();
    pasosScript = GetComponent<FP_Footsteps>();
    fadeController = World::Current().FindFirst<FadeControllerDEMO2>();
    if (World::Current().ActiveScene().Name() == "Escena2" && sceneLight) sceneLight->SetEnabled(true);
    if (!PlayerHead)
        Log::Warning("FP_CameraLook on " + owner.Path() + " has no PlayerHead: the view cannot pitch.");
    // BobHead adds its offset to this resting place and not to the camera's current position, so
    // offsets do not pile up from step to step.
    if (headBob.MainCamera) originalLocalPos = headBob.MainCamera->LocalPosition();
    audioSource = GetComponent<SoundEmitter>();
    if (!audioSource) audioSource = owner.AddComponent<SoundEmitter>();
    // BobHead measures speed from the last position. Starting from the real one keeps the first
    // step from seeing a jump to the spawn point, which would kick the spring.
    prevPosition = owner.Position();
    // The value set in the scene is the fallback when the player has stored none.
    LookSensitivity = StoredSettings::GetFloat(PlayerPreferences::kLookSensitivity, LookSensitivity);
    TakePlayerPreferences();
}

// Runs once from OnStarted, so a preference changed later is not picked up by this component.
// Without a stored smoothing key the scene's own Smooth stays. With one, 0 gives a follow rate of
// 60, 0.5 gives 32.5 and 1 gives 5.
void FP_CameraLook::TakePlayerPreferences() {
    lookAxisScale = {PlayerPreferences::SensitivityX(), PlayerPreferences::SensitivityY()};
    invertLook = PlayerPreferences::InvertedLook();
    // Smoothing 0 follows the input at once; 1 eases in over about a fifth of a second.
    if (StoredSettings::HasKey(PlayerPreferences::kSmoothing))
        Smooth = kSmoothestFollow + (1 - std::clamp(PlayerPreferences::Smoothing(), 0.0f, 1.0f)) *
                                        (kSharpestFollow - kSmoothestFollow);
    // Only the amplitudes are zeroed. BobHead keeps running and its sums then come out as the
    // resting pose.
    if (!PlayerPreferences::CameraEffects())
        headBob.BobHeight = headBob.BobSwayAngle = headBob.BobSideMovement = headBob.jumpLandMove =
            headBob.jumpLandTilt = 0;
}

void FP_CameraLook::OnFrame() {
    // Without control the whole look is skipped, so the smoothed input and the pitch stay as they
    // were until control returns.
    if (playerController && !playerController->canControl) return;
    if (isTurning && estoyMuerto && playerController) playerController->SetEnabled(false);
    Look();
}

void FP_CameraLook::Look() {
    if (playerInput && playerInput->UseMobileInput) {
        // Pixels the fingers on the look pad and on the shoot button moved in the last frame.
        glm::vec2 moved = playerInput->LookInput() + playerInput->ShotInput();
        InputX = moved.x;
        InputY = moved.y;
    } else {
        // The factor of ten is undone by the division by ten at the yaw and pitch below. With an
        // axis scale of 1 and a sensitivity of 2, a steady mouse axis of 0.5 becomes 5 and turns
        // the body 5 * 2 / 10 = 1 degree per frame.
        InputX = Input::GetAxis("Mouse X") * 10;
        InputY = Input::GetAxis("Mouse Y") * 10;
    }
    InputX *= lookAxisScale.x;
    InputY *= invertLook ? -lookAxisScale.y : lookAxisScale.y;
    sensitivity = playerInput && playerInput->Shoot() ? ShootSensitivity : LookSensitivity;

    CharacterBody* body = playerController ? playerController->controller.Get() : nullptr;
    if (PlayerHead && body) {
        // The eyes sit a little under the top of the capsule, and follow it down when crouching.
        glm::vec3 head = PlayerHead->LocalPosition();
        // Closes 45 percent of the gap each frame, so crouching glides instead of snapping. With
        // the centre at 0, a height going from 2 to 1 moves the target from 0.75 to 0.25, and the
        // first frame brings the head to 0.525.
        head.y += (body->center.y + body->height / 2 - 0.25f - head.y) * 0.45f;
        PlayerHead->SetLocalPosition(head);
    }

    // The share of the gap to the input that is closed this frame. A Smooth of 5 at 0.02 s gives
    // 0.1; the cap at 1 keeps a long frame from overshooting the input.
    float t = std::clamp(Smooth * Time::DeltaTime(), 0.0f, 1.0f);
    lookAt.x += (InputX - lookAt.x) * t;
    lookAt.y += (InputY - lookAt.y) * t;
    // A look beyond any number (a mouse axis of 3e38 times ten) would turn the player into NaN.
    if (!std::isfinite(lookAt.x) || !std::isfinite(lookAt.y)) {
        if (!warnedNotFinite_)
            Log::Warning(
                Format("FP_CameraLook refused a turn that is not a finite number: {0}, {1}", InputX, InputY));
        warnedNotFinite_ = true;
        // The bad value must be dropped here, since the next frame blends from lookAt and would
        // carry it on. Returning leaves the body and the pitch as they were, and the flag limits
        // the warning to one.
        lookAt = glm::vec2(0);
        return;
    }

    SceneObject& owner = Owner();
    float yaw = lookAt.x * sensitivity / 10;
    // Multiplying on the right turns the body about its own up axis. Yaw builds up in the body's
    // rotation and has no limit, unlike pitch.
    owner.SetLocalRotation(owner.LocalRotation() * glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));

    // The running total itself is clamped, so no excess is stored and a reversed input takes
    // effect at once: at 58 with a maximum of 60, a step of 5 stops at 60, and a step of -5 then
    // gives 55.
    rotationY = std::clamp(rotationY + lookAt.y * sensitivity / 10, minimumY, maximumY);
    // A finger moving up the screen raises the view.
    if (PlayerHead) PlayerHead->SetLocalEulerAngles({-rotationY, PlayerHead->LocalEulerAngles().y, 0});
}

void FP_CameraLook::OnPhysics() {
    BobHead(Time::DeltaTime());
}

// Speed comes from the distance really covered, not from input, so a player held back by a wall
// does not bob. The change in velocity has to be taken before prevVelocity is overwritten.
void FP_CameraLook::BobHead(float dt) {
    glm::vec3 position = Owner().Position();
    velocity = (position - prevPosition) / dt;
    velocityChange = velocity - prevVelocity;
    prevPosition = position;
    prevVelocity = velocity;

    // A change of vertical speed (a landing, a jump) pulls the spring, which dips and tilts the view.
    springVelocity = (springVelocity - velocityChange.y - springPos * springElastic) * springDampen;
    // Landing at 5 units per second makes velocityChange.y +5. From rest, with springDampen 0.8
    // and a step of 0.02 s, the spring's velocity becomes -4 and its position -0.08: the camera
    // drops and tilts down. The limit of 0.3 bounds the dip of a long fall.
    springPos = std::clamp(springPos + springVelocity * dt, -0.3f, 0.3f);
    // Both must be small before the spring is put to rest, because a spring passing through its
    // centre has a small position but is still moving.
    if (std::abs(springVelocity) < springVelocityThreshold && std::abs(springPos) < springPositionThreshold)
        springVelocity = springPos = 0;

    // Vertical speed is left out, so falling straight down does not advance the stride.
    flatVelocity = glm::length(glm::vec3(velocity.x, 0, velocity.z));
    // Strides grow with speed, so the cycle quickens less than the speed does: at speed 5 and
    // strideSpeedLengthen 0.3 the divisor is 2.5 and the cycle runs at a rate of 2. BobFrequency
    // divides as well, so a larger value slows the bob.
    strideLengthen = 1 + flatVelocity * headBob.strideSpeedLengthen;
    headBobCycle += (flatVelocity / strideLengthen) * (dt / headBob.BobFrequency);

    float a = 2 * glm::pi<float>() * headBobCycle;
    // This reduces to -0.5 * sin(a), whose square runs from 0 to 0.25. The height therefore peaks
    // twice per cycle, while the sway below, a cosine, swings left and right once.
    float lift = 1 - (0.5f * std::sin(a) + 1);
    bobFactor = lift * lift;
    bobSwayFactor = std::sin(a + glm::half_pi<float>());

    float target = flatVelocity < 0.1f ? 0.0f : 1.0f;
    // Closes a share dt of the gap per step, so the bob fades in or out gradually: at 0.02 s steps
    // about 63 percent is covered after one second.
    headBobFade += (target - headBobFade) * std::clamp(dt, 0.0f, 1.0f);
    speedHeightFactor = 1 + flatVelocity * headBob.heightSpeedMultiplier;

    xPos = -headBob.BobSideMovement * bobSwayFactor;
    yPos = springPos * headBob.jumpLandMove + speedHeightFactor * bobFactor * headBob.BobHeight * headBobFade;
    // The sign is opposite to yPos: a compressed, negative spring gives a positive pitch, which
    // looks down. A spring of -0.08 with jumpLandTilt 10 tilts by 0.8 degrees.
    xTilt = -springPos * headBob.jumpLandTilt;
    zTilt = bobSwayFactor * headBob.BobSwayAngle * headBobFade;

    if (SceneObject* camera = headBob.MainCamera.Get()) {
        camera->SetLocalPosition(originalLocalPos + glm::vec3(xPos, yPos, 0));
        camera->SetLocalEulerAngles({xTilt, 0, zTilt});
    }
}

// Ignored once the player is dead, so a late call cannot redirect the final turn. Disabling this
// component also stops its frame and physics steps; the routine started below is what enables it
// again.
void FP_CameraLook::TurnTowardsEnemy(glm::vec3 enemyPosition) {
    if (estoyMuerto) return;
    targetRotation = rotations::LookRotation(enemyPosition - Owner().Position());
    isTurning = true;
    SetEnabled(false);  // no look and no head bob while turning
    Log::Info(" Camara Desactivada");
    // A turn under way follows the new monster: two turns at once would each give the look back at
    // their own end, the first while the second still pulls the body round.
    if (!IsRoutineRunning(turn_)) turn_ = StartRoutine(RotateTowardsTarget());
}

// Unlike the turn of a living player, this one does not give control back: isTurning stays set and
// the routine ends by asking for the game-over scene.
void FP_CameraLook::TurnTowardsEnemyDead(glm::vec3 enemyPosition) {
    targetRotation = rotations::LookRotation(enemyPosition - Owner().Position());
    isTurning = true;
    // The look stays on: the player can still glance about while being turned.
    if (playerController) playerController->SetEnabled(false);
    StartRoutine(RotateTowardsTargetDead());
}

void FP_CameraLook::GameOverPorCaida() {
    StartRoutine(Cae());
    if (audioSource) audioSource->PlayOneShot(caeSonido);
}

// Reads targetRotation anew every frame, so a target changed during the turn is followed. Each
// frame covers a share of the remaining angle: with 90 degrees left, turnSpeed 5 and a 0.02 s
// frame, it turns 9 degrees and leaves 81. Such steps keep shrinking, which is why the loop ends
// at a tolerance and the last bit is set outright.
Routine FP_CameraLook::TurnUntilFacing() {
    SceneObject& body = Owner();
    while (rotations::Angle(body.Rotation(), targetRotation) > kFacingDegrees) {
        body.SetRotation(rotations::Slerp(body.Rotation(), targetRotation, turnSpeed * Time::DeltaTime()));
        co_await NextFrame();
    }
    body.SetRotation(targetRotation);
}

Routine FP_CameraLook::RotateTowardsTarget() {
    // Turned towards another monster during the pause: round again before the look comes back.
    do {
        co_await TurnUntilFacing();
        co_await Seconds(0.15f);
        // Killed meanwhile: the look stays off and the body stays turned.
        if (estoyMuerto) co_return;
    } while (rotations::Angle(Owner().Rotation(), targetRotation) > kFacingDegrees);
    Log::Info(" Camara Activada true");
    // Cleared before the component comes back on, so OnFrame does not find a turn that is already
    // over.
    isTurning = false;
    SetEnabled(true);
}

Routine FP_CameraLook::RotateTowardsTargetDead() {
    co_await TurnUntilFacing();
    co_await Seconds(0);
    RequestGameOver();
}

Routine FP_CameraLook::Cae() {
    co_await Seconds(0.5f);  // the player still moves and looks while falling
    RequestGameOver();
}

// The shared end of the death turn and the fall. Footsteps, movement and look are switched off
// even when there is no fade controller, so the player then stays in the scene without control.
void FP_CameraLook::RequestGameOver() {
    if (pasosScript) pasosScript->SetEnabled(false);
    if (fadeController)
        fadeController->FadeAndLoadScene("GameOver", 1, false);
    else
        Log::Error(
            "FP_CameraLook: the scene has no FadeControllerDEMO2; the game-over scene cannot be asked for.");
    if (playerController) playerController->SetEnabled(false);
    // Comes after the fade request and stops the look and the head bob, so the view holds still
    // from here on.
    SetEnabled(false);
}
