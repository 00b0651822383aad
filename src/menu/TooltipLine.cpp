/*
 * Shows the tooltip of the control in use on one line of text. OnStarted hooks a handler onto the
 * button, slider or toggle beside each tooltip under area, and OnFrame follows the navigator's
 * focus; both end in Show. Show also remembers whose tooltip is up, so that OnFrame can clear the
 * line when that control is no longer active.
 */
#include "menu/TooltipLine.h"

#include "engine/input/FocusNavigator.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIGraphic.h"
#include "menu/PlayerPreferences.h"
#include "menu/Tooltip.h"

ENGINE_REGISTER_COMPONENT(TooltipLine)

void TooltipLine::Describe(engine::Describer<TooltipLine>& d) {
    d.Field("area", &TooltipLine::area).Field("navigator", &TooltipLine::navigator);
}

void TooltipLine::OnStarted() {
    text_ = GetComponent<engine::UIText>();
    Show(nullptr);
    if (!area) return;
    // Told by each control as it is used, so nothing is looked for frame by frame.
    for (Tooltip* tooltip : area->GetComponentsInChildren<Tooltip>(true)) {
        // Both ends are held by reference: a handler called after the line is gone does nothing.
        engine::Ref<Tooltip> said(tooltip);
        auto show = [self = engine::Ref<TooltipLine>(this), said] {
            if (self) self->Show(said.Get());
        };
        engine::SceneObject& control = tooltip->Owner();
        if (auto* button = control.GetComponent<engine::Button>()) button->AddClickHandler(show);
        if (auto* slider = control.GetComponent<engine::Slider>())
            slider->AddValueChangedHandler([show](float) { show(); });
        if (auto* toggle = control.GetComponent<engine::Toggle>())
            toggle->AddValueChangedHandler([show](bool) { show(); });
    }
}

void TooltipLine::OnFrame() {
    // The panel of the control it speaks of has closed.
    if (shownFor_ && !shownFor_->Owner().ActiveInHierarchy()) Show(nullptr);
    engine::Component* focused = navigator ? navigator->Focused() : nullptr;
    // Only a change of focus counts, so the tooltip of a clicked control is not replaced on the
    // next frame by that of the control still in focus.
    if (focused == focusSeen_.Get()) return;
    focusSeen_ = focused;
    // Moving onto a control without a tooltip clears the line; losing the focus altogether leaves
    // it as it is.
    if (focused) Show(focused->GetComponent<Tooltip>());
}

void TooltipLine::Show(const Tooltip* tooltip) {
    if (!text_) return;
    // The preference is read at each call, so switching tooltips on or off counts from the next
    // control used.
    bool shown = tooltip && PlayerPreferences::IsOn(PlayerPreferences::kToolTips, false);
    shownFor_ = shown ? tooltip : nullptr;
    text_->text = shown ? tooltip->text : std::string();
    text_->SetEnabled(shown);
}
