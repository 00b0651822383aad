#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Slider;
class UIText;
}  // namespace engine

// The settings screen of the main menu. Each control stores its key and puts it in force at once:
// picture quality, window, sound volumes, the look (read by the camera when a level starts), the HUD,
// captions, gentler scares and brightness. Opening the screen shows what is stored and writes nothing.
class UISettingsManager : public engine::Component {
    ENGINE_COMPONENT(UISettingsManager)
  public:
    enum class Platform { Desktop = 0, Mobile = 1 };
    using Text = engine::Ref<engine::UIText>;
    using Line = engine::Ref<engine::SceneObject>;
    using SliderRef = engine::Ref<engine::Slider>;

    Text mobileSFXtext, mobileMusictext;
    Line mobileShadowofftextLINE, mobileShadowlowtextLINE, mobileShadowhightextLINE;
    Text fullscreentext, ambientocclusiontext;
    Line shadowofftextLINE, shadowlowtextLINE, shadowhightextLINE;
    Text vsynctext, motionblurtext;
    Line texturelowtextLINE, texturemedtextLINE, texturehightextLINE;
    Text cameraeffectstext, showhudtext, tooltipstext;
    Line difficultynormaltextLINE, difficultyhardcoretextLINE;
    Text invertmousetext;
    SliderRef musicSlider, sensitivityXSlider, sensitivityYSlider, mouseSmoothSlider;
    // Beyond the classic screen: the effects volume, captions, gentler scares and brightness.
    SliderRef effectsSlider, brightnessSlider;
    Text captionstext, reducedscaretext;
    Platform platform = Platform::Desktop;
    float sliderValueXSensitivity = 0, sliderValueYSensitivity = 0, sliderValueSmoothing = 0;

    void FullScreen();
    void MusicSlider();
    void EffectsSlider();
    void SensitivityXSlider();
    void SensitivityYSlider();
    void SensitivitySmoothing();
    void BrightnessSlider();
    void ShowHUD();
    void ToolTips();
    void MobileSFXMute();
    void MobileMusicMute();
    void InvertMouse();
    void MotionBlur();
    void AmbientOcclusion();
    void CameraEffects();
    void Captions();
    void ReducedScare();
    void vsync();
    void NormalDifficulty();
    void HardcoreDifficulty();
    void ShadowsOff() { Shadows(0); }
    void ShadowsLow() { Shadows(1); }
    void ShadowsHigh() { Shadows(2); }
    void MobileShadowsOff() { MobileShadows(0); }
    void MobileShadowsLow() { MobileShadows(1); }
    void MobileShadowsHigh() { MobileShadows(2); }
    void TexturesLow() { Textures(0); }
    void TexturesMed() { Textures(1); }
    void TexturesHigh() { Textures(2); }

    void OnStarted() override;
    void OnFrame() override;
    void OnDisabled() override;
    static void Describe(engine::Describer<UISettingsManager>& d);

  private:
    void Switch(const char* key, const Text& text);
    void Shadows(int level);
    void MobileShadows(int level);
    void Textures(int level);
    void ShowDifficulty(bool normal);
    void CopySliders();
};
