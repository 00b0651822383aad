/*
 * Drives a settings panel and a player's camera look in a bare world, checking how stored values
 * reach the slider, the toggle, the look and the sound volume. Build makes both objects with the
 * panel closed, and Open activates it and runs one frame so that SettingsScript can load. Stored
 * values must therefore be written before Open. From then on the tests move the controls and read
 * back the stored keys, look->LookSensitivity and the global SoundListener volume.
 */
#include "Mis Scripts/FlowWorld.h"
#include "engine/audio/SoundListener.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "menu/SettingsScript.h"
#include "player/FP_CameraLook.h"

using namespace engine;

namespace {

// A level's settings panel, closed until the test opens it, beside the player's camera look.
struct SettingsScriptTest : FlowWorld {
    SettingsScriptTest() { Build(); }
    // A fresh level: the panel has not been opened yet.
    void Build() {
        // Table tests call Build once per case, so the former objects go first. A test that
        // destroys the player itself must not call Build again, because look would still hold the
        // old address.
        if (look) world.DestroyNow(&look->Owner());
        if (panel) world.DestroyNow(panel);
        look = world.CreateObject("Player")->AddComponent<FP_CameraLook>();
        panel = world.CreateObject("SettingsPanel");
        panel->SetActive(false);
        slider = world.CreateObject("Sensitivity", panel)->AddComponent<Slider>();
        toggle = world.CreateObject("Sound", panel)->AddComponent<Toggle>();
        settings = panel->AddComponent<SettingsScript>();
        settings->Slider_Mouse = slider;
        settings->Toggle_SoundFX = toggle;
        Frames(1);
    }
    // The volume is global and outlives the world, so a muting test must not leave it at 0.
    ~SettingsScriptTest() override { SoundListener::SetVolume(1); }
    void Open() {
        panel->SetActive(true);
        Frames(1);
    }

    FP_CameraLook* look = nullptr;
    SceneObject* panel = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    SettingsScript* settings = nullptr;
};

TEST_F(SettingsScriptTest, AStoredSensitivityIsHeldWithinItsRangeAndAppliedWithoutBeingRewritten) {
    struct Case {
        // The range is 0.8 to 5: 0.3 is raised to 0.8, 9 is lowered to 5, and 2.5 passes
        // unchanged.
        float stored, shown;
    } cases[] = {{0.3f, 0.8f}, {9, 5}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredSettings::SetFloat("MouseSensivity", c.stored);
        Build();
        Open();
        EXPECT_FLOAT_EQ(slider->minValue, 0.8f);
        EXPECT_FLOAT_EQ(slider->maxValue, 5);
        EXPECT_FLOAT_EQ(slider->value, c.shown);
        EXPECT_FLOAT_EQ(look->LookSensitivity, c.shown);
        EXPECT_FLOAT_EQ(StoredSettings::GetFloat("MouseSensivity"), c.stored);  // loading stores nothing
    }
}

TEST_F(SettingsScriptTest, MovingTheSliderStoresAndTurnsTheCameraLook) {
    Open();
    slider->SetValue(3.5f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("MouseSensivity"), 3.5f);
    EXPECT_FLOAT_EQ(look->LookSensitivity, 3.5f);
    // The slider limits 12 to 5 before the value is stored.
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("MouseSensivity"), 5);
}

TEST_F(SettingsScriptTest, TheSoundSwitchFollowsTheStoredValueAndMutesTheWholeGame) {
    // An absent key counts as on. Of the stored values only 1 is on, so 2 mutes just as 0 does.
    struct Case {
        bool stored;
        int value;
        bool on;
    } cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        if (c.stored)
            StoredSettings::SetInt("Music", c.value);
        else
            StoredSettings::DeleteKey("Music");
        // Starting at 0.5 makes both outcomes, 1 and 0, a change that the panel must have made.
        SoundListener::SetVolume(0.5f);
        Build();
        Open();
        EXPECT_EQ(toggle->isOn, c.on);
        EXPECT_EQ(SoundListener::Volume(), c.on ? 1.0f : 0.0f);
    }
    StoredSettings::DeleteKey("Music");
    Build();
    Open();
    toggle->SetIsOn(false);
    EXPECT_EQ(StoredSettings::GetInt("Music", -1), 0);
    EXPECT_EQ(SoundListener::Volume(), 0);
    toggle->SetIsOn(true);
    EXPECT_EQ(StoredSettings::GetInt("Music", -1), 1);
    EXPECT_EQ(SoundListener::Volume(), 1);
}

TEST_F(SettingsScriptTest, WithoutACameraLookTheSensitivityIsStillStored) {
    world.DestroyNow(&look->Owner());
    Open();
    EXPECT_FALSE(settings->fpCameraLook);
    slider->SetValue(4);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("MouseSensivity"), 4);
}

}  // namespace
