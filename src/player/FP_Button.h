#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRelay.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

// An on-screen button: held while a finger is on it, a toggle that flips at every press, one-frame
// pulses after a press and after a release, and the finger's drag. A dynamic button moves under the
// finger while it is held and goes back to its place when let go.
class FP_Button : public engine::Component {
    ENGINE_COMPONENT(FP_Button)
  public:
    engine::Ref<engine::UILayer> myCanvas;
    float defaultAlpha = 0.5f;
    float activeAlpha = 1;
    bool Interactable = true;
    bool Dynamic = false;

    // Pixels the finger moved between the last two frame ticks.
    glm::vec2 MoveInput() const;
    bool IsPressed() const { return isPressed; }
    bool OnPress() const { return clicked; }
    bool OnRelease() const { return released; }
    bool Toggle() const { return toggle; }

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<FP_Button>& d);

  private:
    void SetUp();
    engine::Routine WasClicked();
    engine::Routine WasReleased();
    void FollowFinger();

    bool isPressed = false;
    bool toggle = false;
    bool clicked = false;
    bool released = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::PointerRelay> eventTrigger;
    glm::vec2 touchInput{0};
    glm::vec2 prevDelta{0};
    glm::vec2 dragInput{0};
    glm::vec2 defaultPos{0};
    glm::vec2 targetPos{0};
    engine::Ref<engine::UIRect> rect;
};
