#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "player/FP_Button.h"
#include "player/FP_Joystick.h"
#include "player/FP_Lookpad.h"

class FP_DesktopInput;

// What the player's motion and camera read of the on-screen controls. A control that is not there
// gives the neutral answer: no movement, no look, no action.
class FP_Input : public engine::Component {
    ENGINE_COMPONENT(FP_Input)
  public:
    struct Inputs {
        engine::Ref<FP_Joystick> moveJoystick;
        engine::Ref<FP_Lookpad> lookPad;
        engine::Ref<FP_Button> runButton;
        engine::Ref<FP_Button> jumpButton;
        engine::Ref<FP_Button> crouchButton;
        engine::Ref<FP_Button> shotButton;
        engine::Ref<FP_Button> reloadButton;
        static void Describe(engine::Describer<Inputs>& d);
    };

    // Off: the camera looks with the mouse axes instead of the look pad.
    bool UseMobileInput = true;
    Inputs mobileInputs;

    glm::vec3 MoveInput() const;
    glm::vec2 LookInput() const;
    glm::vec2 ShotInput() const;
    bool Shoot() const;
    bool Reload() const;
    bool Run() const;
    bool Jump() const;
    bool Crouch() const;

    static void Describe(engine::Describer<FP_Input>& d);

    void OnStarted() override;

  private:
    const FP_DesktopInput* Desktop() const { return desktop_.Get(); }
    engine::Ref<FP_DesktopInput> desktop_;
};
