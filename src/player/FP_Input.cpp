#include "player/FP_Input.h"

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

glm::vec3 FP_Input::MoveInput() const {
    auto* stick = mobileInputs.moveJoystick.Get();
    return stick ? stick->MoveInput() : glm::vec3(0);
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
    return button && button->OnRelease();
}

bool FP_Input::Run() const {
    auto* button = mobileInputs.runButton.Get();
    return button && button->IsPressed();
}

bool FP_Input::Jump() const {
    auto* button = mobileInputs.jumpButton.Get();
    return button && button->IsPressed();
}

bool FP_Input::Crouch() const {
    auto* button = mobileInputs.crouchButton.Get();
    return button && button->Toggle();
}
