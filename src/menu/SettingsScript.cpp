/*
 * Ties a slider and a toggle to two stored settings and passes their values on to the camera look
 * and the sound listener. OnStarted finds the camera look first, because GetMouseSlider already
 * applies the stored sensitivity to it. From then on the control's change handlers run ChangeMouse
 * and ChangeMusic, which store the new value and apply it at once.
 */
#include "menu/SettingsScript.h"

#include "engine/audio/SoundListener.h"
#include "engine/core/StoredSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "menu/PlayerPreferences.h"
#include "player/FP_CameraLook.h"

using engine::StoredSettings;

ENGINE_REGISTER_COMPONENT(SettingsScript)

void SettingsScript::Describe(engine::Describer<SettingsScript>& d) {
    d.Field("Slider_Mouse", &SettingsScript::Slider_Mouse)
        .Field("Toggle_SoundFX", &SettingsScript::Toggle_SoundFX)
        .Field("fpCameraLook", &SettingsScript::fpCameraLook)
        .Operation("GetMouseSlider", &SettingsScript::GetMouseSlider)
        .Operation("GetMusicToggle", &SettingsScript::GetMusicToggle)
        .Operation("ApplyMouseSensitivity", &SettingsScript::ApplyMouseSensitivity);
}

void SettingsScript::OnStarted() {
    fpCameraLook = engine::TheWorld().FindFirst<FP_CameraLook>();
    // The range is set before GetMouseSlider puts the stored value on the slider.
    if (Slider_Mouse) Slider_Mouse->SetRange(kMinSensitivity, kMaxSensitivity);
    GetMouseSlider();
    GetMusicToggle();
}

void SettingsScript::GetMouseSlider() {
    if (!Slider_Mouse) return;
    Slider_Mouse->SetValue(StoredSettings::GetFloat(PlayerPreferences::kLookSensitivity, 1));
    // The handler holds a reference to this component and tests it on each call, as the slider may
    // outlast the panel.
    Slider_Mouse->AddValueChangedHandler([self = engine::Ref<SettingsScript>(this)](float) {
        if (self && self->Slider_Mouse) self->ChangeMouse(*self->Slider_Mouse);
    });
    // The handler was added after the value was set, so the loaded value is applied here by hand.
    ApplyMouseSensitivity(Slider_Mouse->value);
}

void SettingsScript::GetMusicToggle() {
    if (!Toggle_SoundFX) return;
    // An absent setting counts as on; a stored value other than 1 counts as off.
    Toggle_SoundFX->SetIsOn(StoredSettings::GetInt(PlayerPreferences::kSound, 1) == 1);
    Toggle_SoundFX->AddValueChangedHandler([self = engine::Ref<SettingsScript>(this)](bool) {
        if (self && self->Toggle_SoundFX) self->ChangeMusic(*self->Toggle_SoundFX);
    });
    engine::SoundListener::SetVolume(Toggle_SoundFX->isOn ? 1.0f : 0.0f);
}

void SettingsScript::ApplyMouseSensitivity(float sensitivity) {
    if (fpCameraLook) fpCameraLook->SetSensitivity(sensitivity);
}

void SettingsScript::ChangeMouse(engine::Slider& slider) {
    StoredSettings::SetFloat(PlayerPreferences::kLookSensitivity, slider.value);
    ApplyMouseSensitivity(slider.value);
}

void SettingsScript::ChangeMusic(engine::Toggle& toggle) {
    StoredSettings::SetInt(PlayerPreferences::kSound, toggle.isOn ? 1 : 0);
    engine::SoundListener::SetVolume(toggle.isOn ? 1.0f : 0.0f);
}
