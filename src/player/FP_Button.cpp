/*
 * Turns pointer events into button state that other code can poll. OnStarted gathers the
 * components on the same object and SetUp adds three handlers to the relay; these write the
 * pressed flag, the toggle and the finger position, and start the short pulses. OnFrame then works
 * out the finger's speed, the opacity and, for a dynamic button, the position from that state.
 */
#include "player/FP_Button.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/LayerSpace.h"
#include "player/FP_Lookpad.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_Button)

void FP_Button::Describe(Describer<FP_Button>& d) {
    d.Field("myCanvas", &FP_Button::myCanvas)
        .Field("defaultAlpha", &FP_Button::defaultAlpha)
        .Field("activeAlpha", &FP_Button::activeAlpha)
        .Field("Interactable", &FP_Button::Interactable)
        .Field("Dynamic", &FP_Button::Dynamic)
        .Field("isPressed", &FP_Button::isPressed)
        .Field("toggle", &FP_Button::toggle)
        .Field("clicked", &FP_Button::clicked)
        .Field("released", &FP_Button::released)
        .Field("canvasGroup", &FP_Button::canvasGroup)
        .Field("eventTrigger", &FP_Button::eventTrigger)
        .Field("touchInput", &FP_Button::touchInput)
        .Field("prevDelta", &FP_Button::prevDelta)
        .Field("dragInput", &FP_Button::dragInput)
        .Field("defaultPos", &FP_Button::defaultPos)
        .Field("targetPos", &FP_Button::targetPos)
        .Field("rect", &FP_Button::rect)
        .Operation("MoveInput", &FP_Button::MoveInput)
        .Operation("IsPressed", &FP_Button::IsPressed)
        .Operation("OnPress", &FP_Button::OnPress)
        .Operation("OnRelease", &FP_Button::OnRelease)
        .Operation("Toggle", &FP_Button::Toggle)
        .Operation("WasClicked", &FP_Button::WasClicked)
        .Operation("WasReleased", &FP_Button::WasReleased);
}

// touchInput is a rate per second, so the frame time turns it back into a distance: 600 pixels per
// second over a 0.02 s frame gives 12 pixels.
glm::vec2 FP_Button::MoveInput() const {
    return touchInput * Time::DeltaTime();
}

void FP_Button::OnStarted() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (canvasGroup) canvasGroup->alpha = defaultAlpha;
    rect = GetComponent<UIRect>();
    // The resting place has to be read before the button first follows a finger, because
    // FollowFinger puts the button back here whenever it is not held.
    if (rect) defaultPos = rect->anchoredPosition;
    if (Dynamic && !myCanvas)
        Log::Warning("FP_Button on " + Owner().Path() +
                     " is dynamic but has no myCanvas to follow the finger on.");
    SetUp();
}

void FP_Button::SetUp() {
    eventTrigger = GetComponent<PointerRelay>();
    if (!eventTrigger) {
        Log::Warning("FP_Button on " + Owner().Path() + " has no PointerRelay to take its touches.");
        return;
    }
    // The handlers may outlive this component on the relay: they check that it is still there.
    Ref<FP_Button> self(this);
    eventTrigger->pointerDown.Add([self](PointerEvent& e) {
        if (!self) return;
        e.used = true;
        self->isPressed = true;
        self->toggle = !self->toggle;
        // Both points start at the touch, so the distance from the previous touch's last position
        // does not count as movement.
        self->prevDelta = self->dragInput = e.position;
        self->StartRoutine(self->WasClicked());
    });
    eventTrigger->drag.Add([self](PointerEvent& e) {
        if (!self) return;
        e.used = true;
        self->dragInput = e.position;
    });
    eventTrigger->pointerUp.Add([self](PointerEvent&) {
        if (!self) return;
        self->isPressed = false;
        self->touchInput = {0, 0};
        self->StartRoutine(self->WasReleased());
    });
}

// The pulse spans one frame wait: the flag goes up when the routine runs and comes down when it
// resumes in the next frame, so OnPress is to be polled every frame.
Routine FP_Button::WasClicked() {
    clicked = true;
    co_await NextFrame();
    clicked = false;
}

Routine FP_Button::WasReleased() {
    released = true;
    co_await NextFrame();
    released = false;
}

void FP_Button::OnFrame() {
    touchInput = FP_Lookpad::FingerVelocity(dragInput, prevDelta);
    if (canvasGroup) {
        // A held button that is not Interactable matches neither branch and keeps the opacity it
        // had.
        if (!isPressed)
            canvasGroup->alpha = defaultAlpha;
        else if (Interactable)
            canvasGroup->alpha = activeAlpha;
    }
    if (Dynamic && rect) FollowFinger();
}

// Expects rect to be set, which OnFrame checks before the call. While the button is not held its
// position is rewritten each frame, so a move made by other code does not last on a dynamic
// button.
void FP_Button::FollowFinger() {
    if (!isPressed) {
        rect->anchoredPosition = defaultPos;
        return;
    }
    UIRect* canvasRect = myCanvas ? myCanvas->GetComponent<UIRect>() : nullptr;
    glm::vec3 fingerPoint;
    // The order matters: the first conversion fills targetPos, which the second one reads. If
    // either fails, or there is no canvas rectangle, the button stays where it is.
    if (canvasRect && LayerSpace::ScreenToLocal(*canvasRect, dragInput, targetPos) &&
        LayerSpace::LocalToWorld(*canvasRect, targetPos, fingerPoint))
        LayerSpace::PlacePivotAt(*rect, fingerPoint);
}
