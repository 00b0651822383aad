#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UIRect.h"

// The move stick. Its scene object is the stick's base; the knob follows the finger within
// dragRadius of the base's centre and, once let go, glides back to the centre in physics ticks.
class FP_Joystick : public engine::Component, public engine::PointerTarget {
    ENGINE_COMPONENT(FP_Joystick)
  public:
    struct AlphaControll {
        float idleAlpha = 0.5f;
        float pressedAlpha = 1;
        static void Describe(engine::Describer<AlphaControll>& d);
    };

    engine::Ref<engine::UIRect> stick;
    float returnRate = 15;
    float dragRadius = 65;
    AlphaControll colorAlpha;
    // Raised on the main thread; handlers may be added and removed from any thread.
    engine::HandlerList<FP_Joystick&, glm::vec2> OnStartJoystickMovement;
    engine::HandlerList<FP_Joystick&, glm::vec2> OnJoystickMovement;
    engine::HandlerList<FP_Joystick&> OnEndJoystickMovement;

    // The knob's offset over dragRadius, of length at most 1.
    glm::vec2 Coordinates() const;
    glm::vec3 MoveInput() const;
    // Turns the object toward the stick's direction, on the ground plane, by speed × frame time.
    void Rotate(engine::Ref<engine::SceneObject> transformToRotate, float speed);
    bool IsPressed() const { return pressed; }
    // Shows or hides the stick from the next physics tick on.
    void Enable(bool enable) { isEnabled = enable; }

    void OnStarted() override;
    void OnPhysics() override;
    void OnPointerDown(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
    static void Describe(engine::Describer<FP_Joystick>& d);

  private:
    glm::vec2 GetStickOffset(const engine::PointerEvent& e);

    bool _returnHandle = false;
    bool pressed = false;
    bool isEnabled = true;
    engine::Ref<engine::UIRect> _canvas;
    glm::vec3 globalStickPos{0};
    glm::vec2 stickOffset{0};
    engine::Ref<engine::CanvasGroup> canvasGroup;
};
