/*
 * Shows the latest sound caption until its time runs out. Enabling installs a listener that hands
 * captions to Show, which restarts the countdown that OnFrame runs down. SetVisible switches the
 * text component and the box together, and tolerates either being absent.
 */
#include "engine/ui/CaptionLine.h"

#include "engine/audio/SoundCaptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CaptionLine)

void CaptionLine::Describe(Describer<CaptionLine>& d) {
    d.Field("displaySeconds", &CaptionLine::displaySeconds)
        .Field("keepAcrossLoads", &CaptionLine::keepAcrossLoads)
        .Field("box", &CaptionLine::box)
        .Field("shown", &CaptionLine::shown_)
        .Operation("Show", &CaptionLine::Show);
}

void CaptionLine::OnCreated() {
    if (keepAcrossLoads) {
        // The whole interface it stands on goes along with it, or goes away with it.
        SceneObject* root = &Owner();
        while (root->Parent()) root = root->Parent();
        // An empty kept_, as when the earlier line has been destroyed, lets this one take its
        // place.
        if (kept_ && kept_.Get() != this) {
            TheWorld().DestroyNow(root);
            // The hierarchy just destroyed includes this component, so no member may be touched
            // after the call.
            return;
        }
        kept_ = this;
        TheWorld().KeepAcrossLoads(root);
    }
    text_ = GetComponent<UIText>();
    if (!text_) Log::Warning("CaptionLine on " + Owner().Path() + " has no UIText to show captions on.");
}

void CaptionLine::OnStarted() {
    // A caption may have arrived before the start; its remaining time then keeps it on screen.
    SetVisible(remaining_ > 0);
}

void CaptionLine::OnEnabled() {
    // The listener holds a Ref instead of a bare pointer, so a call after the component is
    // destroyed does nothing.
    SoundCaptions::SetListener([self = Ref<CaptionLine>(this)](std::string_view caption) {
        if (self) self->Show(std::string(caption));
    });
}

void CaptionLine::OnDisabled() {
    SoundCaptions::SetListener({});
    SetVisible(false);
}

void CaptionLine::Show(std::string caption) {
    shown_ = std::move(caption);
    remaining_ = displaySeconds;
    if (text_) text_->text = shown_;
    SetVisible(true);
}

void CaptionLine::OnFrame() {
    if (remaining_ <= 0) return;
    remaining_ -= Time::UnscaledDeltaTime();
    // Turning captions off ends the current one at the next frame, even with time left.
    if (remaining_ > 0 && SoundCaptions::Enabled()) return;
    remaining_ = 0;
    shown_.clear();
    SetVisible(false);
}

void CaptionLine::SetVisible(bool visible) {
    if (text_) text_->SetEnabled(visible);
    if (box) box->SetActive(visible);
}

}  // namespace engine
