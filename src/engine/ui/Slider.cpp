/*
 * Keeps a number within a range and sets it from pointer positions. Pointer input, code and range
 * changes meet in SetValue, which stores the held value, moves the handle and notifies listeners
 * only when the stored value differs.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider)

void Slider::Describe(Describer<Slider>& d) {
    d.Inherit<ValueControl<float>>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("value", &Slider::value)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("handleRect", &Slider::handleRect)
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetRange", &Slider::SetRange);
}

float Slider::Held(float candidate) const {
    if (wholeNumbers) candidate = std::round(candidate);
    // Clamping comes after rounding, so the ends win: with a greatest of 2.5, 2.7 rounds to 3 and
    // is held at 2.5. Ordering the ends first allows a reversed range, since std::clamp needs its
    // lower bound first.
    return std::clamp(candidate, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float newValue) {
    float was = value;
    SetValueWithoutNotify(newValue);
    if (value != was) NotifyValueChanged(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
    value = Held(newValue);
    PlaceHandle();
}

void Slider::SetRange(float least, float greatest) {
    minValue = least;
    maxValue = greatest;
    PlaceHandle();
    // Holds the old value in the new range, announcing it only if it had to change.
    SetValue(value);
}

float Slider::NormalizedValue() const {
    float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, the value 2.5 lies at 0.75.
    return span == 0 ? 0.0f : std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

void Slider::PlaceHandle() {
    if (!handleRect) return;
    handleRect->anchorMin.x = handleRect->anchorMax.x = NormalizedValue();
}

void Slider::OnStarted() {
    value = Held(value);  // a value set in the scene file is shown as held, without announcing it
    PlaceHandle();
}

void Slider::SetFromPointer(PointerEvent& e) {
    auto* rect = GetComponent<UIRect>();
    if (!rect) return;
    e.used = true;
    ScreenRect r = rect->Rect();
    float width = r.Size().x;
    float along = width > 0 ? std::clamp((e.position.x - r.min.x) / width, 0.0f, 1.0f) : 0.0f;
    // On a rectangle starting at x = 50 and 200 wide, a pointer at 100 is 0.25 along; a range of 0
    // to 10 gives 2.5, or 3 with whole numbers.
    SetValue(minValue + along * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEvent& e) {
    SetFromPointer(e);
}
void Slider::OnDrag(PointerEvent& e) {
    SetFromPointer(e);
}

}  // namespace engine
