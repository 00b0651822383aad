/*
 * Turns a finger's drags into camera movement per frame. Handlers put on the PointerRelay record
 * the finger's position, OnFrame turns the change since the last tick into a speed, and LookInput
 * multiplies that speed by the frame time to get pixels again.
 */
#include "player/FP_Lookpad.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_Lookpad)

void FP_Lookpad::Describe(Describer<FP_Lookpad>& d) {
    d.Field("touchInput", &FP_Lookpad::touchInput)
        .Field("prevDelta", &FP_Lookpad::prevDelta)
        .Field("dragInput", &FP_Lookpad::dragInput)
        .Field("isPressed", &FP_Lookpad::isPressed)
        .Field("eventTrigger", &FP_Lookpad::eventTrigger)
        .Field("canvasGroup", &FP_Lookpad::canvasGroup)
        .Operation("LookInput", &FP_Lookpad::LookInput)
        .Operation("IsPressed", &FP_Lookpad::IsPressed);
}

glm::vec2 FP_Lookpad::FingerVelocity(glm::vec2 latest, glm::vec2& previous) {
    float dt = Time::DeltaTime();
    glm::vec2 velocity = dt > 0 ? (latest - previous) / dt : glm::vec2(0);
    // Moves on even in a frame that took no time, so movement made while paused is dropped and not
    // paid out as a jump afterwards.
    previous = latest;
    return velocity;
}

glm::vec2 FP_Lookpad::LookInput() const {
    // A 12 pixel move in a 0.02 s frame is stored as 600 pixels per second and comes back here as
    // 12.
    return touchInput * Time::DeltaTime();
}

void FP_Lookpad::OnStarted() {
    SetUp();
    canvasGroup = GetComponent<CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = 0;
}

void FP_Lookpad::SetUp() {
    eventTrigger = GetComponent<PointerRelay>();
    if (!eventTrigger) {
        Log::Warning("FP_Lookpad on " + Owner().Path() + " has no PointerRelay to take its touches.");
        return;
    }
    // The handlers may outlive this component on the relay: they check that it is still there.
    Ref<FP_Lookpad> self(this);
    eventTrigger->pointerDown.Add([self](PointerEvent& e) {
        if (!self) return;
        e.used = true;
        self->isPressed = true;
        self->prevDelta = self->dragInput = e.position;  // the first frame gives no jump
    });
    eventTrigger->drag.Add([self](PointerEvent& e) {
        if (!self) return;
        e.used = true;
        // Only the position is kept, so several drags within one frame count as one move to the
        // last position.
        self->dragInput = e.position;
    });
    eventTrigger->endDrag.Add([self](PointerEvent&) {
        if (!self) return;
        self->isPressed = false;
        self->touchInput = {0, 0};
    });
}

void FP_Lookpad::OnFrame() {
    touchInput = FingerVelocity(dragInput, prevDelta);
}
