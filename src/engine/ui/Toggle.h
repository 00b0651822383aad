#pragma once
#include "engine/ui/UIGraphic.h"
#include "engine/ui/ValueControl.h"

namespace engine {

// An on/off switch that flips on every click. Its checkmark graphic is shown while it is on.
class Toggle : public ValueControl<bool> {
    ENGINE_COMPONENT(Toggle)
  public:
    bool isOn = true;
    Ref<UIGraphic> checkmark;

    // A change is announced.
    void SetIsOn(bool on);

    void OnStarted() override;
    void OnPointerClick(PointerEvent& e) override;
    static void Describe(Describer<Toggle>& d);

  private:
    void ShowCheckmark();
};

}  // namespace engine
