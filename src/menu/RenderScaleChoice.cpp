/*
 * Steps the engine's render scale down or up for a settings row, or sets it to a given value.
 * Lower and Higher start from what GraphicsQuality holds, not from percent, and hand their result
 * to Choose, which sets it, flushes the stored settings and calls Show. Show reads the scale back,
 * so the text and percent follow the engine's value and not the one asked for.
 */
#include "menu/RenderScaleChoice.h"

#include "engine/core/StoredSettings.h"
#include "engine/core/Text.h"
#include "engine/render/GraphicsQuality.h"

using engine::GraphicsQuality;

ENGINE_REGISTER_COMPONENT(RenderScaleChoice)

void RenderScaleChoice::Describe(engine::Describer<RenderScaleChoice>& d) {
    d.Field("scaleText", &RenderScaleChoice::scaleText)
        .Field("percent", &RenderScaleChoice::percent)
        .Operation("Lower", &RenderScaleChoice::Lower)
        .Operation("Higher", &RenderScaleChoice::Higher)
        .Operation("Choose", &RenderScaleChoice::Choose);
}

void RenderScaleChoice::OnEnabled() {
    Show();
}

void RenderScaleChoice::Lower() {
    int now = GraphicsQuality::RenderScale();
    if (now == GraphicsQuality::kAutomaticRenderScale) return Choose(100);
    // A scale between the steps (stored by hand) goes to the step below it.
    if (now > GraphicsQuality::kMinRenderScale) Choose((now - 1) / kStep * kStep);
}

void RenderScaleChoice::Higher() {
    int now = GraphicsQuality::RenderScale();
    if (now == GraphicsQuality::kAutomaticRenderScale) return;
    // The division drops the remainder, so 80 and 85 both go to 90.
    Choose(now >= 100 ? GraphicsQuality::kAutomaticRenderScale : (now / kStep + 1) * kStep);
}

void RenderScaleChoice::Choose(int chosen) {
    GraphicsQuality::SetRenderScale(chosen);
    engine::StoredSettings::Flush();
    Show();
}

void RenderScaleChoice::Show() {
    percent = GraphicsQuality::RenderScale();
    engine::UIText* shown = scaleText.Get();
    if (!shown) return;
    if (percent == GraphicsQuality::kAutomaticRenderScale)
        shown->SetKey(kAutomaticKey);
    else
        shown->SetKey(kPercentKey, engine::ToText(percent));
}
