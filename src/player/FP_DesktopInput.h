#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// Keyboard, mouse and gamepad for the player on a desktop, beside the on-screen controls, which keep
// working as they are: W A S D or the arrows (or the left stick) add to the move vector, Shift (or the
// left shoulder) runs, Space (or A) jumps, C (or B) toggles crouching, the mouse (or the right stick)
// looks through the camera's mouse path. Escape, a gamepad's Start or a phone's back button opens the
// HUD's pause panel and goes on from it; losing the window's focus opens it too. In a level without
// a HUD they stop and start the clock. While the player uses
// them the on-screen controls hide and the pointer is held by the window; a touch brings the
// on-screen controls back as it comes down, so that touch already works them.
class FP_DesktopInput : public engine::Component {
    ENGINE_COMPONENT(FP_DesktopInput)
  public:
    engine::Ref<engine::SceneObject> touchControls;  // the root of the on-screen controls

    bool inUse = false;  // the last input came from the keyboard, the mouse or a gamepad
    bool crouchToggle = false;
    bool paused = false;

    glm::vec3 Move() const;
    bool Run() const;
    bool Jump() const;
    bool Crouch() const { return crouchToggle; }
    void SetPaused(bool pause);
    // Paused by the HUD's panels, or by SetPaused where there is no HUD.
    bool IsPaused() const;

    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;
    static void Describe(engine::Describer<FP_DesktopInput>& d);

  private:
    void Use(bool desktop);
    void TogglePause();
    int fingerListener_ = 0;
};
