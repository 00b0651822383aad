#pragma once

// The player's stored preferences and what each one acts on. The settings screens write the keys;
// this puts them in force: at the start of the game, and again whenever a screen changes one. The
// camera look and the scares read theirs here when they start.
class PlayerPreferences {
  public:
    // Keys of stored settings.
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kEffectsVolume = "SFXVolume";
    static constexpr const char* kMuteEffects = "Mobile_MuteSfx";
    static constexpr const char* kMuteMusic = "Mobile_MuteMusic";
    static constexpr const char* kSound = "Music";
    static constexpr const char* kLookSensitivity = "MouseSensivity";
    static constexpr const char* kSensitivityX = "XSensitivity";
    static constexpr const char* kSensitivityY = "YSensitivity";
    static constexpr const char* kSmoothing = "MouseSmoothing";
    static constexpr const char* kInverted = "Inverted";
    static constexpr const char* kShowHud = "ShowHUD";
    static constexpr const char* kToolTips = "ToolTips";
    static constexpr const char* kCameraEffects = "CameraEffects";
    static constexpr const char* kCaptions = "Captions";
    static constexpr const char* kReducedScare = "ReducedScare";
    static constexpr const char* kBrightness = "Brightness";
    static constexpr const char* kShadows = "Shadows";
    static constexpr const char* kMobileShadows = "MobileShadows";
    static constexpr const char* kTextures = "Textures";

    // What a fresh install starts with: sound to be heard, the look as the camera is tuned.
    static constexpr float kDefaultVolume = 0.8f;
    static constexpr float kDefaultAxisSensitivity = 1;
    static constexpr float kDefaultSmoothing = 0.5f;
    static constexpr float kDefaultBrightness = 1;
    // Gentler scares: the scream's face shows at most this opaque, its shriek at most this loud.
    static constexpr float kGentleOverlayOpacity = 0.3f, kGentleScreamVolume = 0.4f;
    // The shadow and texture levels the engine starts at, shown while the player has chosen none.
    static constexpr int kDefaultShadows = 1, kDefaultTextures = 1;

    // Everything below, from stored settings.
    static void ApplyAll();
    // ApplyAll the first time of a run: later visits of the menu leave the volumes alone, as an
    // advertisement may be holding the sound down.
    static void ApplyAtStart();
    // Music and effects volumes, their mutes and the sound switch.
    static void ApplySound();
    static void ApplyCaptions();
    static void ApplyBrightness();
    // Shadows 0, 1, 2: off, low, high; false (and nothing changed) for another level.
    static bool ApplyShadows(int level);
    // Textures 0, 1, 2: low, medium, high; false for another level.
    static bool ApplyTextures(int level);

    // A switched preference: 1 on, 0 off, absent as given.
    static bool IsOn(const char* key, bool whenAbsent);
    // The look: turning speeds by axis, smoothing 0 (none) to 1 (heavy), and up for down.
    static float SensitivityX();
    static float SensitivityY();
    static float Smoothing();
    static bool InvertedLook();
    // The HUD, the camera's head bob and sway, and gentler scares.
    static bool ShowHud() { return IsOn(kShowHud, true); }
    static bool CameraEffects() { return IsOn(kCameraEffects, true); }
    static bool ReducedScare() { return IsOn(kReducedScare, false); }

  private:
    static inline bool appliedAtStart_ = false;
};
