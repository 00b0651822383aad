#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRelay.h"

// The invisible look pad: reports how far the finger on it moved between the last two frame ticks.
class FP_Lookpad : public engine::Component {
    ENGINE_COMPONENT(FP_Lookpad)
  public:
    // Pixels the finger moved between the last two frame ticks.
    glm::vec2 LookInput() const;
    bool IsPressed() const { return isPressed; }

    // The finger's speed in pixels per second since the previous frame tick (zero in a frame that took
    // no time, as while paused); `previous` then moves on to the latest position. Buttons measure their
    // fingers the same way.
    static glm::vec2 FingerVelocity(glm::vec2 latest, glm::vec2& previous);

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<FP_Lookpad>& d);

  private:
    void SetUp();

    glm::vec2 touchInput{0};
    glm::vec2 prevDelta{0};
    glm::vec2 dragInput{0};
    bool isPressed = false;
    engine::Ref<engine::PointerRelay> eventTrigger;
    engine::Ref<engine::CanvasGroup> canvasGroup;
};
