#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine
class FP_CameraLook;

// The settings panel of a level: the look sensitivity (0.8 to 5) for the first-person camera, and the
// sound switch, which mutes the whole game, in this scene and in every later one, until switched on.
// Both are stored; the controls show the stored values when the panel is first switched on.
class SettingsScript : public engine::Component {
    ENGINE_COMPONENT(SettingsScript)
  public:
    static constexpr float kMinSensitivity = 0.8f, kMaxSensitivity = 5;

    engine::Ref<engine::Slider> Slider_Mouse;
    engine::Ref<engine::Toggle> Toggle_SoundFX;
    engine::Ref<FP_CameraLook> fpCameraLook;

    void GetMouseSlider();
    void GetMusicToggle();
    void ApplyMouseSensitivity(float sensitivity);
    void ChangeMouse(engine::Slider& slider);
    void ChangeMusic(engine::Toggle& toggle);

    void OnStarted() override;
    static void Describe(engine::Describer<SettingsScript>& d);
};
