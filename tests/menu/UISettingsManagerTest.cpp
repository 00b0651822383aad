/*
 * Opens the settings screen from the real menu and works its switches, level buttons and sliders.
 * OpenSettings enters the menu, presses the settings button and picks a page. Path and LineShown
 * then build the long object paths from a page and a row name. Each test compares three things:
 * the stored key, what the screen shows, and the engine state that the option controls, such as
 * GraphicsQuality or SoundChannels. Keys that matter on opening have to be stored before
 * OpenSettings is called.
 */
#include "engine/audio/SoundCaptions.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/input/FocusNavigator.h"
#include "menu/MenuWorld.h"
#include "menu/UISettingsManager.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

constexpr const char* kSettings = "/Canvas/Settings";

struct UISettingsManagerTest : MenuWorld {
    // Page numbers are 0 for Picture, 1 for Sound, 2 for Controls and 3 for Game. The frame after
    // the change lets the page settle before a test reads it.
    UISettingsManager& OpenSettings(int page) {
        UIMenuManager& menu = EnterMenu();
        Press("/Canvas/MainMenu/SettingsButton");
        menu.SettingsPage(page);
        Frames(1);
        return At<UISettingsManager>(kSettings);
    }
    // A row and its control share a name: Path("Sound", "Captions") gives
    // /Canvas/Settings/SoundPage/CaptionsRow/Captions.
    std::string Path(const std::string& page, const std::string& row) {
        return std::string(kSettings) + "/" + page + "Page/" + row + "Row/" + row;
    }
    // The line under a level button marks the chosen level. For Shadows and High it lies under
    // ShadowsRow/HighButton.
    bool LineShown(const std::string& page, const std::string& row, const std::string& button,
                   const std::string& line) {
        return Shown(std::string(kSettings) + "/" + page + "Page/" + row + "Row/" + button + "Button/" +
                     line);
    }
};

TEST_F(UISettingsManagerTest, EachSwitchFlipsItsKeyAndShowsItsStateAndALeftoverValueIsLeftAlone) {
    // absentIsOn is the state shown when the key is missing. CameraEffects and ShowHUD start on,
    // so their first press stores 0, while the others start off and store 1.
    struct Case {
        const char *page, *row, *text, *key;
        bool absentIsOn;
    } cases[] = {
        {"Sound", "MuteMusic", "MuteMusicText", "Mobile_MuteMusic", false},
        {"Sound", "MuteEffects", "MuteEffectsText", "Mobile_MuteSfx", false},
        {"Sound", "Captions", "CaptionsText", "Captions", false},
        {"Controls", "InvertLook", "InvertLookText", "Inverted", false},
        {"Controls", "CameraSway", "CameraSwayText", "CameraEffects", true},
        {"Game", "ShowHud", "ShowHudText", "ShowHUD", true},
        {"Game", "ReducedScare", "ReducedScareText", "ReducedScare", false},
        {"Game", "ToolTips", "ToolTipsText", "ToolTips", false},
    };
    // Runs parallel to cases, so a case added there needs its page number at the same place here.
    const int pageOf[] = {1, 1, 1, 2, 2, 3, 3, 3};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        StoredSettings::DeleteKey(c.key);
        OpenSettings(pageOf[i]);
        std::string button = Path(c.page, c.row), text = button + "/" + c.text;
        const char* before = c.absentIsOn ? "on" : "off";
        const char* after = c.absentIsOn ? "off" : "on";
        EXPECT_EQ(TextOf(text), before);
        EXPECT_FALSE(StoredSettings::HasKey(c.key));  // opening the screen writes nothing
        Press(button);
        EXPECT_EQ(TextOf(text), after);
        EXPECT_EQ(StoredSettings::GetInt(c.key), c.absentIsOn ? 0 : 1);
        Press(button);
        EXPECT_EQ(TextOf(text), before);
        EXPECT_EQ(StoredSettings::GetInt(c.key), c.absentIsOn ? 1 : 0);

        // A value other than 0 or 1 is not flipped: the press leaves both the 7 and the text as
        // they were.
        StoredSettings::SetInt(c.key, 7);
        Press(button);
        EXPECT_EQ(StoredSettings::GetInt(c.key), 7);
        EXPECT_EQ(TextOf(text), before);
        StoredSettings::DeleteKey(c.key);
        // The next case enters the menu afresh, so the manager from this one must not remain.
        world.DestroyNow(&GameManager::Instance->Owner());
    }
}

TEST_F(UISettingsManagerTest, PictureOptionsActAtOnceAndTheStoredLevelIsShownOnOpening) {
    // Levels run from 0 to 2. Shadows at 2 give High with a distance of 500, and textures at 0
    // give a divisor of 4, all applied by opening the screen without a press.
    StoredSettings::SetInt("Shadows", 2);
    StoredSettings::SetInt("Textures", 0);
    UISettingsManager& settings = OpenSettings(0);
    EXPECT_EQ(GraphicsQuality::Shadows(), ShadowQuality::High);
    EXPECT_EQ(GraphicsQuality::ShadowDistance(), 500);
    EXPECT_EQ(GraphicsQuality::TextureDivisor(), 4);
    EXPECT_TRUE(LineShown("Picture", "Shadows", "High", "ShadowHighLine"));
    EXPECT_FALSE(LineShown("Picture", "Shadows", "Low", "ShadowLowLine"));
    EXPECT_TRUE(LineShown("Picture", "Textures", "Low", "TextureLowLine"));

    Press(std::string(kSettings) + "/PicturePage/ShadowsRow/OffButton");
    EXPECT_EQ(GraphicsQuality::Shadows(), ShadowQuality::Off);
    EXPECT_EQ(StoredSettings::GetInt("Shadows"), 0);
    // The marks exclude each other: the new level's line appears and the old one's goes.
    EXPECT_TRUE(LineShown("Picture", "Shadows", "Off", "ShadowOffLine"));
    EXPECT_FALSE(LineShown("Picture", "Shadows", "High", "ShadowHighLine"));
    settings.ShadowsLow();
    EXPECT_EQ(GraphicsQuality::Shadows(), ShadowQuality::Low);
    EXPECT_EQ(GraphicsQuality::ShadowDistance(), 75);
    Press(std::string(kSettings) + "/PicturePage/TexturesRow/HighButton");
    EXPECT_EQ(GraphicsQuality::TextureDivisor(), 1);
    EXPECT_EQ(StoredSettings::GetInt("Textures"), 2);

    std::string fullScreen = Path("Picture", "FullScreen");
    Press(fullScreen);
    EXPECT_TRUE(GraphicsQuality::FullScreen());
    EXPECT_EQ(TextOf(fullScreen + "/FullScreenText"), "on");
    std::string vsync = Path("Picture", "VSync");
    // Nothing was stored for this key, so on is the state VSync starts in.
    EXPECT_EQ(TextOf(vsync + "/VSyncText"), "on");
    Press(vsync);
    EXPECT_FALSE(GraphicsQuality::VSync());
    EXPECT_EQ(TextOf(vsync + "/VSyncText"), "off");

    At<Slider>(Path("Picture", "Brightness")).SetValue(2);
    EXPECT_EQ(GraphicsQuality::Brightness(), 2);
    EXPECT_EQ(StoredSettings::GetFloat("Brightness"), 2);
}

TEST_F(UISettingsManagerTest, AFreshInstallPlaysAtSensibleVolumesAndTheSlidersReachEveryEmitter) {
    OpenSettings(1);
    EXPECT_FALSE(StoredSettings::HasKey("MusicVolume"));  // shown, not written
    // With no key stored, both channels and the slider still use 0.8.
    EXPECT_FLOAT_EQ(SoundChannels::Music(), 0.8f);
    EXPECT_FLOAT_EQ(SoundChannels::Effects(), 0.8f);
    EXPECT_FLOAT_EQ(At<Slider>(Path("Sound", "MusicVolume")).value, 0.8f);

    At<Slider>(Path("Sound", "MusicVolume")).SetValue(0.25f);
    At<Slider>(Path("Sound", "EffectsVolume")).SetValue(0.5f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("MusicVolume"), 0.25f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("SFXVolume"), 0.5f);
    EXPECT_FLOAT_EQ(SoundChannels::Music(), 0.25f);
    EXPECT_FLOAT_EQ(SoundChannels::Effects(), 0.5f);
    EXPECT_TRUE(world.FindPath("/Sounds/Music")->GetComponent<SoundEmitter>()->music);

    // Muting takes the effects channel to 0 and leaves the music at the 0.25 set by its slider.
    Press(Path("Sound", "MuteEffects"));
    EXPECT_EQ(SoundChannels::Effects(), 0);
    EXPECT_FLOAT_EQ(SoundChannels::Music(), 0.25f);
    Press(Path("Sound", "Captions"));
    EXPECT_TRUE(SoundCaptions::Enabled());
    Press(Path("Sound", "Captions"));
    EXPECT_FALSE(SoundCaptions::Enabled());
}

TEST_F(UISettingsManagerTest, LookSlidersStoreTheirValuesAndSmoothingIsLogged) {
    UISettingsManager& settings = OpenSettings(2);
    EXPECT_FLOAT_EQ(settings.sliderValueXSensitivity, 1);
    At<Slider>(Path("Controls", "SensitivityX")).SetValue(2.5f);
    At<Slider>(Path("Controls", "SensitivityY")).SetValue(0.5f);
    At<Slider>(Path("Controls", "Smoothing")).SetValue(0.2f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("XSensitivity"), 2.5f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("YSensitivity"), 0.5f);
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("MouseSmoothing"), 0.2f);
    EXPECT_TRUE(Logged("[info] MouseSmoothing: 0.2"));
    // Leaving the screen saves what the sliders changed.
    settings.Owner().SetActive(false);
    StoredSettings::Open(DataFolder());
    EXPECT_FLOAT_EQ(StoredSettings::GetFloat("XSensitivity"), 2.5f);
}

TEST_F(UISettingsManagerTest, WithTooltipsOnTheLineTellsWhatTheControlLastUsedOrFocusedDoes) {
    OpenSettings(3);
    const std::string line = "/Canvas/Tooltip";
    // The press works the switch, but with tooltips off the line has to stay hidden.
    Press(Path("Game", "ReducedScare"));
    EXPECT_FALSE(At<UIText>(line).Enabled());  // tooltips are off until switched on
    Press(Path("Game", "ToolTips"));
    // The switch just used is itself the last control, so turning tooltips on shows its own text
    // first.
    EXPECT_EQ(TextOf(line), "This line, telling what each control does.");
    EXPECT_TRUE(At<UIText>(line).Enabled());
    At<UIMenuManager>("/MenuCamera").SettingsPage(1);
    At<Slider>(Path("Sound", "MusicVolume")).SetValue(0.3f);
    EXPECT_EQ(TextOf(line), "The record and the music.");
    At<UIMenuManager>("/MenuCamera").Back();
    // The line notices that its control is no longer shown on the next frame, not inside Back.
    Frames(1);
    EXPECT_FALSE(At<UIText>(line).Enabled());  // its control's panel has closed
    // Focus alone is enough to bring the line back, with no press on the button.
    world.FindFirst<FocusNavigator>()->Focus(&At<Button>("/Canvas/MainMenu/QuitButton"));
    Frames(1);
    EXPECT_EQ(TextOf(line), "Close the game (it asks first).");
}

}  // namespace
