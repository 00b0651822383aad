/*
 * Turns touches on the stick's base into a direction for the player. A press or drag places the
 * knob under the finger, held within dragRadius, and Coordinates reads the result back from the
 * knob's anchoredPosition; MoveInput and Rotate build on that. Release only sets flags and calls
 * the end handlers: OnPhysics then glides the knob home, so the input fades out instead of
 * dropping to zero at once.
 */
#include "player/FP_Joystick.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/LayerSpace.h"
#include "engine/ui/UILayer.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_Joystick)

void FP_Joystick::AlphaControll::Describe(Describer<AlphaControll>& d) {
    d.Field("idleAlpha", &AlphaControll::idleAlpha).Field("pressedAlpha", &AlphaControll::pressedAlpha);
}

void FP_Joystick::Describe(Describer<FP_Joystick>& d) {
    d.Field("stick", &FP_Joystick::stick)
        .Field("returnRate", &FP_Joystick::returnRate)
        .Field("dragRadius", &FP_Joystick::dragRadius)
        .Field("colorAlpha", &FP_Joystick::colorAlpha)
        .Field("_returnHandle", &FP_Joystick::_returnHandle)
        .Field("pressed", &FP_Joystick::pressed)
        .Field("isEnabled", &FP_Joystick::isEnabled)
        .Field("_canvas", &FP_Joystick::_canvas)
        .Field("globalStickPos", &FP_Joystick::globalStickPos)
        .Field("stickOffset", &FP_Joystick::stickOffset)
        .Field("canvasGroup", &FP_Joystick::canvasGroup)
        .Operation("Coordinates", &FP_Joystick::Coordinates)
        .Operation("MoveInput", &FP_Joystick::MoveInput)
        .Operation("Rotate", &FP_Joystick::Rotate)
        .Operation("IsPressed", &FP_Joystick::IsPressed)
        .Operation("Enable", &FP_Joystick::Enable);
}

glm::vec2 FP_Joystick::Coordinates() const {
    if (!stick) return {0, 0};
    glm::vec2 offset = stick->anchoredPosition;
    float length = glm::length(offset);
    // With dragRadius 65, an offset of (39, 0) gives (0.6, 0), while (39, 52), of length 65, falls
    // through to the next line and gives (0.6, 0.8).
    if (length < dragRadius) return offset / dragRadius;
    // A dragRadius of 0 also ends up here, and the length test then keeps a centred knob from
    // dividing zero by zero.
    return length > 1e-5f ? offset / length : glm::vec2(0);
}

glm::vec3 FP_Joystick::MoveInput() const {
    glm::vec2 c = Coordinates();
    return {c.x, 0, c.y};
}

void FP_Joystick::Rotate(Ref<SceneObject> transformToRotate, float speed) {
    glm::vec2 c = Coordinates();
    // A centred stick has no direction to normalize, so the object keeps the way it faces.
    if (!transformToRotate || glm::dot(c, c) < 1e-10f) return;
    glm::quat toward = glm::quatLookAtLH(glm::normalize(glm::vec3(c.x, 0, c.y)), glm::vec3(0, 1, 0));
    // A speed of 5 in a 0.02 s frame turns a tenth of the remaining angle; the clamp stops a long
    // frame from overshooting.
    float fraction = std::clamp(speed * Time::DeltaTime(), 0.0f, 1.0f);
    transformToRotate->SetRotation(glm::slerp(transformToRotate->Rotation(), toward, fraction));
}

void FP_Joystick::OnStarted() {
    canvasGroup = GetComponent<CanvasGroup>();
    _returnHandle = true;  // a knob that the layout left off-centre glides home from the start
    auto* base = GetComponent<UIRect>();
    if (base) base->pivot = {0.5f, 0.5f};
    if (!stick) {
        Log::Warning("FP_Joystick on " + Owner().Path() + " has no stick to move.");
    } else if (&stick->Owner() != &Owner() && stick->Owner().Parent() != &Owner()) {
        // The knob keeps its place on the screen as it goes under the base.
        glm::vec3 knobPoint;
        // The point has to be read before SetParent, while the knob still hangs from its old
        // parent.
        bool placed = LayerSpace::LocalToWorld(*stick, {0, 0}, knobPoint);
        stick->Owner().SetParent(&Owner());
        if (placed) LayerSpace::PlacePivotAt(*stick, knobPoint);
    }
    for (SceneObject* o = &Owner(); o; o = o->Parent()) {
        if (o->GetComponent<UILayer>()) {
            _canvas = o->GetComponent<UIRect>();
            break;
        }
    }
}

// Leaves the knob at the returned offset.
glm::vec2 FP_Joystick::GetStickOffset(const PointerEvent& e) {
    // If the position can't be converted, the knob stays where it was and its offset is still
    // clamped and returned. Callers check stick first, since it is used here unguarded.
    if (_canvas && LayerSpace::ScreenToWorld(*_canvas, e.position, globalStickPos))
        LayerSpace::PlacePivotAt(*stick, globalStickPos);
    glm::vec2 offset = stick->anchoredPosition;
    if (glm::length(offset) > dragRadius) {
        offset = glm::normalize(offset) * dragRadius;
        stick->anchoredPosition = offset;
    }
    return offset;
}

void FP_Joystick::OnPointerDown(PointerEvent& e) {
    if (!stick) return;
    // The glide home has to stop, or physics ticks would pull the knob from under the finger.
    _returnHandle = false;
    pressed = true;
    stickOffset = GetStickOffset(e);
    OnStartJoystickMovement.Call(*this, *this, Coordinates());
}

void FP_Joystick::OnDrag(PointerEvent& e) {
    if (!stick) return;
    stickOffset = GetStickOffset(e);
    OnJoystickMovement.Call(*this, *this, Coordinates());
}

void FP_Joystick::OnPointerUp(PointerEvent&) {
    _returnHandle = true;
    pressed = false;
    OnEndJoystickMovement.Call(*this, *this);
}

void FP_Joystick::OnPhysics() {
    if (_returnHandle && stick) {
        glm::vec2& knob = stick->anchoredPosition;
        // Each tick takes off a share of what is left: at returnRate 15 and a 0.02 s step that is
        // 0.3, so 65 goes to 45.5 and then 31.85. The share has to stay below 1, or the knob would
        // cross the centre.
        if (glm::length(knob) > std::numeric_limits<float>::denorm_min())
            knob -= knob * returnRate * Time::DeltaTime();
        else
            _returnHandle = false;
    }
    if (!canvasGroup) return;
    canvasGroup->alpha = !isEnabled ? 0.0f : pressed ? colorAlpha.pressedAlpha : colorAlpha.idleAlpha;
    canvasGroup->blocksTouches = isEnabled;
    canvasGroup->interactable = isEnabled;
}
