/*
 * Gathers the on-screen controls and the desktop devices into one set of answers for the player's
 * scripts. Nothing is cached: each call reads the widgets and, for moving, running, jumping and
 * crouching, also the component given by Desktop(). Looking, shooting and reloading are read from
 * the on-screen widgets alone. A widget that is not assigned counts as untouched, so a scene may
 * leave out the ones it does not need.
 */
#include "player/FP_Input.h"

#include <glm/geometric.hpp>

#include "player/FP_DesktopInput.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_Input)

void FP_Input::Inputs::Describe(Describer<Inputs>& d) {
    d.Field("moveJoystick", &Inputs::moveJoystick)
        .Field("lookPad", &Inputs::lookPad)
        .Field("runButton", &Inputs::runButton)
        .Field("jumpButton", &Inputs::jumpButton)
        .Field("crouchButton", &Inputs::crouchButton)
        .Field("shotButton", &Inputs::shotButton)
        .Field("reloadButton", &Inputs::reloadButton);
}

void FP_Input::Describe(Describer<FP_Input>& d) {
    d.Field("UseMobileInput", &FP_Input::UseMobileInput)
        .Field("mobileInputs", &FP_Input::mobileInputs)
        .Operation("MoveInput", &FP_Input::MoveInput)
        .Operation("LookInput", &FP_Input::LookInput)
        .Operation("ShotInput", &FP_Input::ShotInput)
        .Operation("Shoot", &FP_Input::Shoot)
        .Operation("Reload", &FP_Input::Reload)
        .Operation("Run", &FP_Input::Run)
        .Operation("Jump", &FP_Input::Jump)
        .Operation("Crouch", &FP_Input::Crouch);
}

// The keyboard, the mouse and a gamepad, when the player has them (FP_DesktopInput on this object).
void FP_Input::OnStarted() {
    desktop_ = GetComponent<FP_DesktopInput>();
}

glm::vec3 FP_Input::MoveInput() const {
    auto* stick = mobileInputs.moveJoystick.Get();
    glm::vec3 move = stick ? stick->MoveInput() : glm::vec3(0);
    if (const FP_DesktopInput* desktop = Desktop()) {
        // Both sources add up, so they can also cancel: the joystick pushed fully forward with S
        // held gives no movement.
        move += desktop->Move();
        float length = glm::length(move);
        // Joystick and W both fully forward add up to length 2, which is cut back to 1 so that
        // using both gives no extra speed. Shorter vectors keep their length, which leaves slow
        // walking possible.
        if (length > 1) move /= length;
    }
    return move;
}

glm::vec2 FP_Input::LookInput() const {
    auto* pad = mobileInputs.lookPad.Get();
    return pad ? pad->LookInput() : glm::vec2(0);
}

glm::vec2 FP_Input::ShotInput() const {
    auto* button = mobileInputs.shotButton.Get();
    return button ? button->MoveInput() : glm::vec2(0);
}

bool FP_Input::Shoot() const {
    auto* button = mobileInputs.shotButton.Get();
    return button && button->IsPressed();
}

bool FP_Input::Reload() const {
    auto* button = mobileInputs.reloadButton.Get();
    // Unlike Shoot, which holds for as long as the button is pressed, this asks the button for its
    // release.
    return button && button->OnRelease();
}

bool FP_Input::Run() const {
    auto* button = mobileInputs.runButton.Get();
    const FP_DesktopInput* desktop = Desktop();
    return (button && button->IsPressed()) || (desktop && desktop->Run());
}

bool FP_Input::Jump() const {
    auto* button = mobileInputs.jumpButton.Get();
    const FP_DesktopInput* desktop = Desktop();
    return (button && button->IsPressed()) || (desktop && desktop->Jump());
}

bool FP_Input::Crouch() const {
    // Either toggle flips the one crouch.
    auto* button = mobileInputs.crouchButton.Get();
    const FP_DesktopInput* desktop = Desktop();
    // The inequality acts as an exclusive or: with the button's toggle on, pressing C turns the
    // second one on too, and the player stands up. A missing source counts as off and leaves the
    // other in charge.
    return (button && button->Toggle()) != (desktop && desktop->Crouch());
}
