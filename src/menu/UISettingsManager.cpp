/*
 * Connects a settings screen to the stored preferences and the engine's graphics state. OnStarted
 * fills sliders, on/off texts and marker lines from them; after that each control calls its own
 * operation, which stores the new value, applies it where an Apply method exists and updates what
 * is shown. Most on/off settings share Switch, which also saves to disk. Slider moves and the
 * difficulty, shadow and texture choices set values without a flush of their own, and OnDisabled
 * saves them.
 */
#include "menu/UISettingsManager.h"

#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Text.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/scene/NamedEnumField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIGraphic.h"
#include "menu/PlayerPreferences.h"

using engine::GraphicsQuality;
using engine::Log;
using engine::StoredSettings;
using Prefs = PlayerPreferences;

namespace engine {
// These specialisations let platform be described as a field by the names of its values. They
// stand before Describe because a template must be specialised before the first use that would
// instantiate it.
template <>
struct EnumNames<UISettingsManager::Platform> {
    static constexpr std::array<std::string_view, 2> names{"Desktop", "Mobile"};
};
template <>
struct FieldTraits<UISettingsManager::Platform> : NamedEnumField<UISettingsManager::Platform> {};
}  // namespace engine

namespace {
void ShowOnOff(const UISettingsManager::Text& text, bool on) {
    if (text) text->text = on ? "on" : "off";
}

// A text that shows a stored switch: "off" for 0 (or absent), "on" for 1; another value leaves it.
void ShowStored(const UISettingsManager::Text& text, const char* key) {
    int value = StoredSettings::GetInt(key, 0);
    if (value == 0 || value == 1) ShowOnOff(text, value == 1);
}

void ShowLine(const UISettingsManager::Line& line, bool shown) {
    if (line) line->SetActive(shown);
}

// Lights the line whose index equals level and hides the other two: level 1 shows only the middle
// one. A level outside 0 to 2 hides all three.
void ShowOneOf(const UISettingsManager::Line (&lines)[3], int level) {
    for (int i = 0; i < 3; ++i) ShowLine(lines[i], i == level);
}

// A slider that is not set reads as 0.
float SliderValue(const UISettingsManager::SliderRef& slider) {
    return slider ? slider->value : 0.0f;
}

// Set without notice, so filling the screen does not run the change handlers and write the values
// straight back.
void LoadSlider(const UISettingsManager::SliderRef& slider, const char* key, float whenAbsent) {
    if (slider) slider->SetValueWithoutNotify(StoredSettings::GetFloat(key, whenAbsent));
}
}  // namespace

ENGINE_REGISTER_COMPONENT(UISettingsManager)

void UISettingsManager::Describe(engine::Describer<UISettingsManager>& d) {
    using Self = UISettingsManager;
    d.Field("mobileSFXtext", &Self::mobileSFXtext)
        .Field("mobileMusictext", &Self::mobileMusictext)
        .Field("mobileShadowofftextLINE", &Self::mobileShadowofftextLINE)
        .Field("mobileShadowlowtextLINE", &Self::mobileShadowlowtextLINE)
        .Field("mobileShadowhightextLINE", &Self::mobileShadowhightextLINE)
        .Field("fullscreentext", &Self::fullscreentext)
        .Field("ambientocclusiontext", &Self::ambientocclusiontext)
        .Field("shadowofftextLINE", &Self::shadowofftextLINE)
        .Field("shadowlowtextLINE", &Self::shadowlowtextLINE)
        .Field("shadowhightextLINE", &Self::shadowhightextLINE)
        .Field("vsynctext", &Self::vsynctext)
        .Field("motionblurtext", &Self::motionblurtext)
        .Field("texturelowtextLINE", &Self::texturelowtextLINE)
        .Field("texturemedtextLINE", &Self::texturemedtextLINE)
        .Field("texturehightextLINE", &Self::texturehightextLINE)
        .Field("cameraeffectstext", &Self::cameraeffectstext)
        .Field("showhudtext", &Self::showhudtext)
        .Field("tooltipstext", &Self::tooltipstext)
        .Field("difficultynormaltextLINE", &Self::difficultynormaltextLINE)
        .Field("difficultyhardcoretextLINE", &Self::difficultyhardcoretextLINE)
        .Field("invertmousetext", &Self::invertmousetext)
        .Field("musicSlider", &Self::musicSlider)
        .Field("sensitivityXSlider", &Self::sensitivityXSlider)
        .Field("sensitivityYSlider", &Self::sensitivityYSlider)
        .Field("mouseSmoothSlider", &Self::mouseSmoothSlider)
        .Field("effectsSlider", &Self::effectsSlider)
        .Field("brightnessSlider", &Self::brightnessSlider)
        .Field("captionstext", &Self::captionstext)
        .Field("reducedscaretext", &Self::reducedscaretext)
        .Field("platform", &Self::platform)
        .Field("sliderValueXSensitivity", &Self::sliderValueXSensitivity)
        .Field("sliderValueYSensitivity", &Self::sliderValueYSensitivity)
        .Field("sliderValueSmoothing", &Self::sliderValueSmoothing)
        .Operation("FullScreen", &Self::FullScreen)
        .Operation("MusicSlider", &Self::MusicSlider)
        .Operation("EffectsSlider", &Self::EffectsSlider)
        .Operation("SensitivityXSlider", &Self::SensitivityXSlider)
        .Operation("SensitivityYSlider", &Self::SensitivityYSlider)
        .Operation("SensitivitySmoothing", &Self::SensitivitySmoothing)
        .Operation("BrightnessSlider", &Self::BrightnessSlider)
        .Operation("ShowHUD", &Self::ShowHUD)
        .Operation("ToolTips", &Self::ToolTips)
        .Operation("MobileSFXMute", &Self::MobileSFXMute)
        .Operation("MobileMusicMute", &Self::MobileMusicMute)
        .Operation("InvertMouse", &Self::InvertMouse)
        .Operation("MotionBlur", &Self::MotionBlur)
        .Operation("AmbientOcclusion", &Self::AmbientOcclusion)
        .Operation("CameraEffects", &Self::CameraEffects)
        .Operation("Captions", &Self::Captions)
        .Operation("ReducedScare", &Self::ReducedScare)
        .Operation("vsync", &Self::vsync)
        .Operation("NormalDifficulty", &Self::NormalDifficulty)
        .Operation("HardcoreDifficulty", &Self::HardcoreDifficulty)
        .Operation("ShadowsOff", &Self::ShadowsOff)
        .Operation("ShadowsLow", &Self::ShadowsLow)
        .Operation("ShadowsHigh", &Self::ShadowsHigh)
        .Operation("MobileShadowsOff", &Self::MobileShadowsOff)
        .Operation("MobileShadowsLow", &Self::MobileShadowsLow)
        .Operation("MobileShadowsHigh", &Self::MobileShadowsHigh)
        .Operation("TexturesLow", &Self::TexturesLow)
        .Operation("TexturesMed", &Self::TexturesMed)
        .Operation("TexturesHigh", &Self::TexturesHigh);
}

void UISettingsManager::OnStarted() {
    // Only a stored 1 means normal; with nothing stored the hardcore line is shown.
    ShowDifficulty(StoredSettings::GetInt("NormalDifficulty", 0) == 1);
    LoadSlider(musicSlider, Prefs::kMusicVolume, Prefs::kDefaultVolume);
    LoadSlider(effectsSlider, Prefs::kEffectsVolume, Prefs::kDefaultVolume);
    LoadSlider(sensitivityXSlider, Prefs::kSensitivityX, Prefs::kDefaultAxisSensitivity);
    LoadSlider(sensitivityYSlider, Prefs::kSensitivityY, Prefs::kDefaultAxisSensitivity);
    LoadSlider(mouseSmoothSlider, Prefs::kSmoothing, Prefs::kDefaultSmoothing);
    LoadSlider(brightnessSlider, Prefs::kBrightness, Prefs::kDefaultBrightness);
    // Done after the sliders are loaded, so the three copied values are right from the start and
    // not only after the first frame.
    CopySliders();
    // Full screen and vsync are asked of the engine itself, here and after each change, and not
    // read from a preference key.
    ShowOnOff(fullscreentext, GraphicsQuality::FullScreen());
    // The HUD and the camera's effects are on until switched off.
    ShowOnOff(showhudtext, Prefs::ShowHud());
    ShowOnOff(cameraeffectstext, Prefs::CameraEffects());
    ShowStored(tooltipstext, Prefs::kToolTips);
    bool mobile = platform == Platform::Mobile;
    // Desktop and mobile keep their shadow level under separate keys, and only the level of the
    // platform set here is read and applied.
    const char* shadowsKey = mobile ? Prefs::kMobileShadows : Prefs::kShadows;
    int shadows = StoredSettings::GetInt(shadowsKey, Prefs::kDefaultShadows);
    // The lines are changed only if ApplyShadows reports success; otherwise they stay as they were
    // set up. Textures below follow the same rule.
    if (Prefs::ApplyShadows(shadows)) {
        if (mobile)
            ShowOneOf({mobileShadowofftextLINE, mobileShadowlowtextLINE, mobileShadowhightextLINE}, shadows);
        else
            ShowOneOf({shadowofftextLINE, shadowlowtextLINE, shadowhightextLINE}, shadows);
    }
    ShowOnOff(vsynctext, GraphicsQuality::VSync());
    ShowStored(invertmousetext, Prefs::kInverted);
    ShowStored(motionblurtext, "MotionBlur");
    ShowStored(ambientocclusiontext, "AmbientOcclusion");
    ShowStored(mobileSFXtext, Prefs::kMuteEffects);
    ShowStored(mobileMusictext, Prefs::kMuteMusic);
    ShowStored(captionstext, Prefs::kCaptions);
    ShowStored(reducedscaretext, Prefs::kReducedScare);
    int textures = StoredSettings::GetInt(Prefs::kTextures, Prefs::kDefaultTextures);
    if (Prefs::ApplyTextures(textures))
        ShowOneOf({texturelowtextLINE, texturemedtextLINE, texturehightextLINE}, textures);
}

// Keeps the three public copies level with their sliders even when no handler is called.
void UISettingsManager::OnFrame() {
    CopySliders();
}

void UISettingsManager::OnDisabled() {
    // Slider moves are kept in memory as they come; leaving the screen saves them.
    StoredSettings::Flush();
}

void UISettingsManager::CopySliders() {
    sliderValueXSensitivity = SliderValue(sensitivityXSlider);
    sliderValueYSensitivity = SliderValue(sensitivityYSlider);
    sliderValueSmoothing = SliderValue(mouseSmoothSlider);
}

void UISettingsManager::FullScreen() {
    GraphicsQuality::SetFullScreen(!GraphicsQuality::FullScreen());
    // Read back from the engine, so the text tells the state it reports after the request.
    ShowOnOff(fullscreentext, GraphicsQuality::FullScreen());
}

// The volume is stored first because ApplySound is given no value. The effects slider and the mute
// switches keep the same order.
void UISettingsManager::MusicSlider() {
    StoredSettings::SetFloat(Prefs::kMusicVolume, SliderValue(musicSlider));
    Prefs::ApplySound();
}

void UISettingsManager::EffectsSlider() {
    StoredSettings::SetFloat(Prefs::kEffectsVolume, SliderValue(effectsSlider));
    Prefs::ApplySound();
}

// A slider's change reaches its handler before this frame's copy of the values: copied first.
void UISettingsManager::SensitivityXSlider() {
    CopySliders();
    StoredSettings::SetFloat(Prefs::kSensitivityX, sliderValueXSensitivity);
}

void UISettingsManager::SensitivityYSlider() {
    CopySliders();
    StoredSettings::SetFloat(Prefs::kSensitivityY, sliderValueYSensitivity);
}

void UISettingsManager::SensitivitySmoothing() {
    CopySliders();
    StoredSettings::SetFloat(Prefs::kSmoothing, sliderValueSmoothing);
    // Logs the value as read back from the settings, not the slider's own.
    Log::Info("MouseSmoothing: " + engine::ToText(StoredSettings::GetFloat(Prefs::kSmoothing)));
}

void UISettingsManager::BrightnessSlider() {
    // Stored before ApplyBrightness, which is not passed the new value.
    StoredSettings::SetFloat(Prefs::kBrightness, SliderValue(brightnessSlider));
    Prefs::ApplyBrightness();
}

// Flips a stored 0 or 1, shows the new state and saves at once. An absent key counts as 0, so the
// first press stores 1 and shows "on"; the next stores 0 and shows "off". Another value, such as
// 2, is left alone, as is its text.
void UISettingsManager::Switch(const char* key, const Text& text) {
    int value = StoredSettings::GetInt(key, 0);
    if (value != 0 && value != 1) return;
    StoredSettings::SetInt(key, 1 - value);
    // The variable still holds the old value, so 0 here means the setting has just been switched
    // on.
    ShowOnOff(text, value == 0);
    StoredSettings::Flush();
}

void UISettingsManager::ShowHUD() {
    // Absent counts as on, so the first press switches the HUD off.
    if (!StoredSettings::HasKey(Prefs::kShowHud)) StoredSettings::SetInt(Prefs::kShowHud, 1);
    Switch(Prefs::kShowHud, showhudtext);
}

void UISettingsManager::CameraEffects() {
    // As with the HUD, absent means on. Without this line Switch would read 0 and store 1, and the
    // first press would leave the effects on.
    if (!StoredSettings::HasKey(Prefs::kCameraEffects)) StoredSettings::SetInt(Prefs::kCameraEffects, 1);
    Switch(Prefs::kCameraEffects, cameraeffectstext);
}

void UISettingsManager::ToolTips() {
    Switch(Prefs::kToolTips, tooltipstext);
}

void UISettingsManager::MobileSFXMute() {
    Switch(Prefs::kMuteEffects, mobileSFXtext);
    // Follows Switch, so the sound is worked out from the mute setting just stored.
    Prefs::ApplySound();
}

void UISettingsManager::MobileMusicMute() {
    Switch(Prefs::kMuteMusic, mobileMusictext);
    Prefs::ApplySound();
}

void UISettingsManager::InvertMouse() {
    Switch(Prefs::kInverted, invertmousetext);
}

void UISettingsManager::MotionBlur() {
    Switch("MotionBlur", motionblurtext);
}

void UISettingsManager::AmbientOcclusion() {
    Switch("AmbientOcclusion", ambientocclusiontext);
}

void UISettingsManager::Captions() {
    Switch(Prefs::kCaptions, captionstext);
    // Applied after the switch, as ApplyCaptions takes no argument to tell it the new state.
    Prefs::ApplyCaptions();
}

void UISettingsManager::ReducedScare() {
    Switch(Prefs::kReducedScare, reducedscaretext);
}

void UISettingsManager::vsync() {
    GraphicsQuality::SetVSync(!GraphicsQuality::VSync());
    ShowOnOff(vsynctext, GraphicsQuality::VSync());
}

// Exactly one of the two lines is shown at a time.
void UISettingsManager::ShowDifficulty(bool normal) {
    ShowLine(difficultynormaltextLINE, normal);
    ShowLine(difficultyhardcoretextLINE, !normal);
}

// The two keys are written together and kept opposite, here 1 and 0. OnStarted reads only the
// first, so changing one without the other would make them disagree.
void UISettingsManager::NormalDifficulty() {
    StoredSettings::SetInt("NormalDifficulty", 1);
    StoredSettings::SetInt("HardCoreDifficulty", 0);
    ShowDifficulty(true);
}

void UISettingsManager::HardcoreDifficulty() {
    StoredSettings::SetInt("NormalDifficulty", 0);
    StoredSettings::SetInt("HardCoreDifficulty", 1);
    ShowDifficulty(false);
}

// The choice is stored under the key that OnStarted reads on desktop, applied at once and marked
// by its line. Levels count as the lines do: 0 off, 1 low, 2 high.
void UISettingsManager::Shadows(int level) {
    StoredSettings::SetInt(Prefs::kShadows, level);
    Prefs::ApplyShadows(level);
    ShowOneOf({shadowofftextLINE, shadowlowtextLINE, shadowhightextLINE}, level);
}

// Applies shadows in the same way as on desktop, but stores under the mobile key and marks the
// mobile lines, so neither platform's choice overwrites the other's.
void UISettingsManager::MobileShadows(int level) {
    StoredSettings::SetInt(Prefs::kMobileShadows, level);
    Prefs::ApplyShadows(level);
    ShowOneOf({mobileShadowofftextLINE, mobileShadowlowtextLINE, mobileShadowhightextLINE}, level);
}

// Levels follow the order of the lines: 0 low, 1 medium, 2 high.
void UISettingsManager::Textures(int level) {
    StoredSettings::SetInt(Prefs::kTextures, level);
    Prefs::ApplyTextures(level);
    ShowOneOf({texturelowtextLINE, texturemedtextLINE, texturehightextLINE}, level);
}
