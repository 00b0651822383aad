#pragma once
#include "engine/ui/UIRect.h"
#include "engine/ui/ValueControl.h"

namespace engine {

// A value between a least and a greatest, set by dragging along the slider's rectangle from left to
// right or by code. Its handle, a rectangle inside it, is anchored at the value's place along it.
class Slider : public ValueControl<float> {
    ENGINE_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    Ref<UIRect> handleRect;

    // Held within the range (and rounded first when whole numbers are wanted); a change is announced.
    void SetValue(float newValue);
    // The same, told to nobody: for showing a stored value on a screen that opens.
    void SetValueWithoutNotify(float newValue);
    // A value outside the new range moves to its nearer end.
    void SetRange(float least, float greatest);
    // Where the value lies in the range, 0 to 1.
    float NormalizedValue() const;

    void OnStarted() override;
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    static void Describe(Describer<Slider>& d);

  private:
    float Held(float candidate) const;
    void PlaceHandle();
    void SetFromPointer(PointerEvent& e);
};

}  // namespace engine
