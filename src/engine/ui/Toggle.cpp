/*
 * A click and a direct SetIsOn share one path: store the state, redraw the checkmark, then notify.
 * Setting the value already held stops at once, so listeners hear only real changes.
 */
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle)

void Toggle::Describe(Describer<Toggle>& d) {
    d.Inherit<ValueControl<bool>>()
        .Field("isOn", &Toggle::isOn)
        .Field("checkmark", &Toggle::checkmark)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowCheckmark();
    // Last, because a listener may destroy this toggle.
    NotifyValueChanged(isOn);
}

void Toggle::ShowCheckmark() {
    if (checkmark) checkmark->SetEnabled(isOn);
}

void Toggle::OnStarted() {
    ShowCheckmark();
}

void Toggle::OnPointerClick(PointerEvent& e) {
    e.used = true;
    SetIsOn(!isOn);
}

}  // namespace engine
