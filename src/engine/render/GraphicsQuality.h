#pragma once
#include <functional>
#include <string_view>

#include "engine/render/RenderFrame.h"

namespace engine {

// How much the picture costs, for the whole game: shadows, texture detail, render scale, vertical sync
// and full screen. Every frame takes the shadow and texture settings as it is built; the window's settings
// are for whoever owns the window, which reads them or is told of each change.
class GraphicsQuality {
  public:
    using ChangeHandler = std::function<void()>;

    static ShadowQuality Shadows() { return settings_.shadows; }
    static float ShadowDistance() { return settings_.shadowDistance; }
    // Off draws no shadows; the distance is how far from the camera a sun's shadows reach.
    static void SetShadows(ShadowQuality quality, float distance);
    // 1 full, 2 half, 4 quarter resolution of textures; another number takes the nearest of these.
    static int TextureDivisor() { return settings_.textureDivisor; }
    static void SetTextureDivisor(int divisor);
    // The share of the screen's resolution the world is drawn at, in percent from kMinRenderScale to
    // 100, or kAutomaticRenderScale: lowered and raised as the frames need to hold 60 a second. The
    // interface is always drawn at full resolution. Kept in the stored settings under
    // kRenderScaleKey (an int, the percentage or 0 for automatic).
    static constexpr const char* kRenderScaleKey = "RenderScale";
    static constexpr int kMinRenderScale = 50, kAutomaticRenderScale = 0;
    static int RenderScale() { return settings_.renderScale; }
    // Another value is brought within 50..100, with a warning. The choice is stored.
    static void SetRenderScale(int percent);
    // The stored choice, or full resolution when there is none; a stored value out of range is
    // brought within it.
    static void LoadRenderScale();
    static bool VSync() { return settings_.vsync; }
    static void SetVSync(bool on);
    static bool FullScreen() { return settings_.fullScreen; }
    static void SetFullScreen(bool on);
    // How bright the world is lit, for the player's screen and room: 1 as the scenes are made,
    // held within kMinBrightness..kMaxBrightness.
    static constexpr float kMinBrightness = 0.5f, kMaxBrightness = 3;
    static float Brightness() { return settings_.brightness; }
    static void SetBrightness(float brightness);

    // Shadows and textures together, from 0 (cheapest) to LevelCount() - 1; the window's settings
    // are left as they are. A level out of range takes the nearest one, with a warning.
    static void SetQualityLevel(int level);
    static int QualityLevel() { return settings_.level; }  // -1 once a setting was changed by itself
    static int LevelCount();
    static std::string_view LevelName(int level);

    // Called after every change that changed something. Returns an id for RemoveChangeHandler.
    static int AddChangeHandler(ChangeHandler handler);
    static void RemoveChangeHandler(int id);

    static void ApplyTo(RenderFrame& frame);
    // Back to the default level at full resolution with vertical sync on and a window: for tests and
    // a fresh start.
    static void Reset();

  private:
    struct Settings {
        ShadowQuality shadows;
        float shadowDistance;
        int textureDivisor;
        int renderScale;
        bool vsync, fullScreen;
        int level;
        float brightness;
    };
    static Settings Defaults();
    static void Change(const Settings& next);
    static Settings settings_;
};

}  // namespace engine
