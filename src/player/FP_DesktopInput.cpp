/*
 * Polls the keys, mouse and gamepad once a frame and keeps three things from them: whether the
 * desktop controls are in use, whether crouch is toggled on, and whether the game is paused.
 * Moving, running and jumping are not stored but read from the devices at the moment they are
 * asked for. Use() swaps the on-screen and desktop controls, called by OnFrame on device activity
 * and by the finger listener on a touch. Pausing goes through the HUD when there is one and
 * through SetPaused otherwise.
 */
#include "player/FP_DesktopInput.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneObject.h"
#include "hud/UIManager.h"
#include "player/FP_Input.h"

using engine::Input;

ENGINE_REGISTER_COMPONENT(FP_DesktopInput)

void FP_DesktopInput::Describe(engine::Describer<FP_DesktopInput>& d) {
    d.Field("touchControls", &FP_DesktopInput::touchControls)
        .Field("inUse", &FP_DesktopInput::inUse)
        .Field("crouchToggle", &FP_DesktopInput::crouchToggle)
        .Field("paused", &FP_DesktopInput::paused)
        .Operation("SetPaused", &FP_DesktopInput::SetPaused);
}

namespace {
constexpr float kStickDeadZone = 0.15f;
// A press of one of these switches to the desktop controls. The "ac back" key is not listed, so a
// phone's back button pauses without hiding the on-screen controls.
const char* const kDesktopKeys[] = {
    "w",          "a",     "s", "d",      "up",        "down",      "left",          "right",
    "left shift", "space", "c", "escape", "gamepad a", "gamepad b", "gamepad start", "gamepad leftshoulder"};

bool Held(std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}
}  // namespace

glm::vec3 FP_DesktopInput::Move() const {
    glm::vec3 move(0);
    if (Held({"d", "right"})) move.x += 1;
    if (Held({"a", "left"})) move.x -= 1;
    if (Held({"w", "up"})) move.z += 1;
    if (Held({"s", "down"})) move.z -= 1;
    glm::vec3 stick(Input::GetAxis("gamepad leftx"), 0, -Input::GetAxis("gamepad lefty"));
    // Inside the dead zone the stick adds nothing; beyond it the whole deflection counts, not just
    // the part past the threshold.
    if (glm::length(stick) > kStickDeadZone) move += stick;
    // W and D together give (1, 0, 1), length 1.41, scaled to about 0.71 on each axis. A
    // half-pushed stick keeps its shorter length.
    float length = glm::length(move);
    return length > 1 ? move / length : move;  // no faster on a diagonal than straight ahead
}

bool FP_DesktopInput::Run() const {
    return Held({"left shift", "right shift", "gamepad leftshoulder"});
}
bool FP_DesktopInput::Jump() const {
    return Held({"space", "gamepad a"});
}

void FP_DesktopInput::Use(bool desktop) {
    // OnFrame calls this on every frame with desktop activity, so the work below is kept for a
    // real change.
    if (desktop == inUse) return;
    inUse = desktop;
    if (engine::SceneObject* controls = touchControls.Get()) controls->SetActive(!desktop);
    if (auto* input = GetComponent<FP_Input>()) input->UseMobileInput = !desktop;
    Input::LockPointer(desktop && !IsPaused());
}

void FP_DesktopInput::SetPaused(bool pause) {
    if (pause == paused) return;
    paused = pause;
    // As the game's pause does: the clock stops, and the look and the motion stand still.
    engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
    // This component is left out of the list, since its own OnFrame has to read the key that ends
    // the pause.
    for (const char* type : {"FP_CameraLook", "FP_Controller"})
        if (engine::Component* c = Owner().GetComponent(type)) c->SetEnabled(!pause);
    Input::LockPointer(inUse && !pause);
}

void FP_DesktopInput::OnEnabled() {
    engine::InputSystem* input = engine::InputSystem::Current();
    // A non-zero id means a listener is already registered; OnDisabled can remove only the one
    // whose id is kept.
    if (!input || fingerListener_) return;
    fingerListener_ = input->AddFingerListener([self = engine::Ref<FP_DesktopInput>(this)](int) {
        if (FP_DesktopInput* desktop = self.Get()) desktop->Use(false);
    });
}

void FP_DesktopInput::OnFrame() {
    bool keyed = false;
    for (const char* key : kDesktopKeys) keyed |= Input::GetKeyDown(key);
    bool moved = Input::GetAxis("Mouse X") != 0 || Input::GetAxis("Mouse Y") != 0 ||
                 glm::length(glm::vec3(Input::GetAxis("gamepad leftx"), Input::GetAxis("gamepad lefty"), 0)) >
                     kStickDeadZone;
    if (keyed || moved) Use(true);
    if (Input::GetKeyDown("c") || Input::GetKeyDown("gamepad b")) crouchToggle = !crouchToggle;
    // Losing focus can only open a pause, never close one. As the else branch, it cannot undo a
    // pause key pressed in the same frame.
    if (Input::GetKeyDown("escape") || Input::GetKeyDown("gamepad start") || Input::GetKeyDown("ac back"))
        TogglePause();
    else if (Input::FocusLost() && !IsPaused())
        TogglePause();
    // The pointer is the player's again while a pause panel waits for a click.
    Input::LockPointer(inUse && !IsPaused());
}

bool FP_DesktopInput::IsPaused() const {
    // With a HUD, its state alone decides and the paused field is not looked at.
    UIManager* hud = UIManager::instance.Get();
    return hud ? hud->IsPaused() : paused;
}

void FP_DesktopInput::TogglePause() {
    UIManager* hud = UIManager::instance.Get();
    if (!hud)
        SetPaused(!paused);  // a level without a HUD stands still; the same key goes on
    else if (hud->IsPaused())
        hud->Continue();
    else
        hud->Pause();
}

void FP_DesktopInput::OnDisabled() {
    if (engine::InputSystem* input = engine::InputSystem::Current(); input && fingerListener_)
        input->RemoveFingerListener(fingerListener_);
    fingerListener_ = 0;
    Input::LockPointer(false);
}
