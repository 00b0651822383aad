/*
 * Follows stored preferences to what they change in the engine, the HUD and the scares. Each test
 * writes its keys first, then lets them take effect through ApplyAll, a level load or newly
 * created components, and reads the result back. Keys left out are part of the checks, since they
 * must give the defaults.
 */
#include "enemy/JumpscareController.h"
#include "enemy/ScreamController.h"
#include "engine/audio/SoundCaptions.h"
#include "menu/MenuWorld.h"
#include "menu/PlayerPreferences.h"

using namespace engine;

namespace {

using PlayerPreferencesTest = MenuWorld;

TEST_F(PlayerPreferencesTest, TheStoredPreferencesComeIntoForceTogether) {
    StoredSettings::SetFloat("MusicVolume", 0.3f);
    StoredSettings::SetFloat("SFXVolume", 0.6f);
    StoredSettings::SetInt("Mobile_MuteMusic", 1);
    StoredSettings::SetInt("Music", 0);
    StoredSettings::SetInt("Captions", 1);
    // Far above the range, so the value in force must be the upper limit.
    StoredSettings::SetFloat("Brightness", 9);
    StoredSettings::SetInt("Shadows", 0);
    PlayerPreferences::ApplyAll();
    EXPECT_EQ(SoundChannels::Music(), 0);  // muted whatever its volume
    EXPECT_FLOAT_EQ(SoundChannels::Effects(), 0.6f);
    EXPECT_EQ(SoundListener::Volume(), 0);
    EXPECT_TRUE(SoundCaptions::Enabled());
    EXPECT_EQ(GraphicsQuality::Brightness(), GraphicsQuality::kMaxBrightness);
    EXPECT_EQ(GraphicsQuality::Shadows(), ShadowQuality::Off);
    EXPECT_EQ(GraphicsQuality::TextureDivisor(), 2);  // not chosen: the engine's own level stays
    // The fixture does not reset the captions, so they are switched off by hand for the tests that
    // follow.
    SoundCaptions::SetEnabled(false);
}

TEST_F(PlayerPreferencesTest, TheHudSwitchHidesTheCountersButNotThePauseButton) {
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        // The shown case removes the key instead of storing 1, which also checks that the HUD
        // shows by default.
        if (shown)
            StoredSettings::DeleteKey("ShowHUD");
        else
            StoredSettings::SetInt("ShowHUD", 0);
        ASSERT_TRUE(scenes.LoadNow("PruebaObjetivos"));
        Frames(1);
        for (const char* counter : {"/HUD/CDs", "/HUD/Keys", "/HUD/Crowbars"})
            EXPECT_EQ(Shown(counter), shown);
        EXPECT_TRUE(Shown("/HUD/PauseButton"));
    }
}

TEST_F(PlayerPreferencesTest, GentlerScaresShowTheScreamFainterAndPlayItAndTheJumpscaresQuieter) {
    for (bool gentle : {false, true}) {
        SCOPED_TRACE(gentle);
        StoredSettings::SetInt("ReducedScare", gentle ? 1 : 0);
        SceneObject* level = world.CreateObject("Level");
        auto* scream = level->AddComponent<ScreamController>();
        auto* jumpscare = world.CreateObject("Doorway", level)->AddComponent<JumpscareController>();
        // The components take the preference up when they start, so the key is stored before they
        // are created and a frame runs before they are read.
        Frames(1);
        EXPECT_FLOAT_EQ(scream->PeakOpacity(), gentle ? 0.3f : ScreamController::kPeakOpacity);
        EXPECT_FLOAT_EQ(scream->maxScreamVolume, gentle ? 0.4f : 1.0f);
        EXPECT_FLOAT_EQ(jumpscare->soundVolume, gentle ? 0.4f : 1.0f);
        // Removes the scream and the jumpscare below it, so the second pass finds only its own
        // pair.
        world.DestroyNow(level);
    }
}

}  // namespace
