/*
 * Follows the render scale from settings.json through GraphicsQuality to the stepper on the
 * picture page, and on to the frame the render system builds. The scale is a percentage, with 0
 * standing for automatic. A test calls StartWith first, which puts the stored scale in force, and
 * then OpenPicturePage, which loads the menu that shows it. Button presses and direct calls then
 * change the scale, and the tests compare the engine, the label and the file.
 */
#include "engine/core/Strings.h"
#include "engine/input/FocusNavigator.h"
#include "engine/render/RenderSystem.h"
#include "menu/MenuWorld.h"
#include "menu/RenderScaleChoice.h"
#include "state/GameManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kRow = "/Canvas/Settings/PicturePage/RenderScaleRow";

// The render scale on the menu's picture page, the stored settings read as the game reads them at start.
struct RenderScaleChoiceTest : MenuWorld {
    // A settings file as it lies in the data folder when the game starts.
    void StartWith(const std::string& file) {
        // An ofstream creates no folders, and the test of bad values removes this one after each
        // case.
        fs::create_directories(DataFolder());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Open reads it.
        std::ofstream(DataFolder() / "settings.json") << file;
        StoredSettings::Open(DataFolder());
        // Takes the scale from the store, so it has to come after Open.
        GraphicsQuality::LoadRenderScale();
    }
    RenderScaleChoice& OpenPicturePage() {
        EXPECT_TRUE(scenes.LoadNow("Menu"));
        Frames(1);
        Press("/Canvas/MainMenu/SettingsButton");
        world.FindFirst<UIMenuManager>()->SettingsPage(0);
        Frames(1);
        return At<RenderScaleChoice>(std::string(kRow) + "/Scale");
    }
    std::string Shown() { return TextOf(std::string(kRow) + "/Scale/ScaleText"); }
    // What a later run finds in the file.
    int StoredInFile() {
        // Opening again replaces what is in memory with what is on disk. Nothing is flushed here,
        // so a choice is found only if it was saved when made. The default of -1 tells a missing
        // key from 0, which is automatic.
        StoredSettings::Open(DataFolder());
        return StoredSettings::GetInt(GraphicsQuality::kRenderScaleKey, -1);
    }
};

TEST_F(RenderScaleChoiceTest, StepsActOnTheEngineAtOnceAndAreSavedAtOnce) {
    StartWith("{}");
    RenderScaleChoice& choice = OpenPicturePage();
    EXPECT_EQ(Shown(), "100 %");
    EXPECT_FALSE(StoredSettings::HasKey(GraphicsQuality::kRenderScaleKey)) << "opening writes nothing";
    // Steps are of ten, and automatic lies one step above 100: going higher from there changes
    // nothing, and going lower returns to 100.
    struct Step {
        const char* button;
        int percent;
        const char* shown;
    } steps[] = {{"LowerButton", 90, "90 %"},      {"LowerButton", 80, "80 %"},
                 {"HigherButton", 90, "90 %"},     {"HigherButton", 100, "100 %"},
                 {"HigherButton", 0, "Automatic"}, {"HigherButton", 0, "Automatic"},
                 {"LowerButton", 100, "100 %"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.button) + " to " + step.shown);
        Press(std::string(kRow) + "/" + step.button);
        EXPECT_EQ(GraphicsQuality::RenderScale(), step.percent);
        EXPECT_EQ(choice.percent, step.percent);
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(StoredInFile(), step.percent);
    }
    // The steps above end at 100, so five calls reach 50 and the other three must leave it there.
    for (int i = 0; i < 8; ++i) choice.Lower();
    EXPECT_EQ(GraphicsQuality::RenderScale(), 50) << "no lower than half";
    EXPECT_EQ(Shown(), "50 %");
    Strings::SetLanguage("es");
    choice.Choose(GraphicsQuality::kAutomaticRenderScale);
    EXPECT_EQ(Shown(), "Automático");
    // No new choice is made after this, so the label has to follow the language by itself.
    Strings::SetLanguage("en");
    EXPECT_EQ(Shown(), "Automatic");
}

TEST_F(RenderScaleChoiceTest, TheAutomaticChoiceHandsTheScaleToTheRenderSystem) {
    StartWith("{}");
    RenderScaleChoice& choice = OpenPicturePage();
    choice.Choose(70);
    RenderSystem render(world);
    EXPECT_FLOAT_EQ(render.BuildFrame().renderScale, 0.7f);
    // From 70 the four steps give 80, 90, 100 and then automatic.
    choice.Higher();
    choice.Higher();
    choice.Higher();
    choice.Higher();
    EXPECT_EQ(GraphicsQuality::RenderScale(), GraphicsQuality::kAutomaticRenderScale);
    EXPECT_FLOAT_EQ(render.BuildFrame().renderScale, RenderScaleController::kMaxScale)
        << "automatic starts at full resolution";
}

TEST_F(RenderScaleChoiceTest, TheStoredScaleIsShownAndABadOneFallsBackWithAWarningAndKeepsTheFile) {
    // Numbers out of range go to the nearest limit with a warning: 7 and -20 become 50, 300
    // becomes 100. Text falls back to 100. 75 is kept although the buttons never stop there, and 0
    // is automatic, not a number too low, so neither warns.
    struct Case {
        const char* stored;
        int inForce;
        const char* shown;
        bool warned;
    } cases[] = {
        {"70", 70, "70 %", false}, {"0", 0, "Automatic", false}, {"75", 75, "75 %", false},
        {"7", 50, "50 %", true},   {"300", 100, "100 %", true},  {"\"big\"", 100, "100 %", true},
        {"-20", 50, "50 %", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Drops the log lines of the case before, so only warnings from this one count.
        lines.clear();
        // Otherwise the scale of the case before could pass for the fallback of this one.
        GraphicsQuality::Reset();
        StartWith(std::string(R"({"PlayerPoints": 40, "RenderScale": )") + c.stored + "}");
        OpenPicturePage();
        EXPECT_EQ(GraphicsQuality::RenderScale(), c.inForce);
        EXPECT_EQ(Shown(), c.shown);
        bool warned = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("[warning]") && (line.find("render scale") != std::string::npos ||
                                                     line.find("RenderScale") != std::string::npos);
        });
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(StoredSettings::GetInt("PlayerPoints"), 40) << "the rest of the file is kept";
        // The file is read directly below, so anything still only in memory has to reach it first.
        StoredSettings::Flush();
        std::ifstream file(DataFolder() / "settings.json");
        std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(text.find("PlayerPoints"), std::string::npos);
        // A value that is no number is kept in a copy of the file as it was.
        bool keptAside = false;
        for (const auto& entry : fs::directory_iterator(DataFolder()))
            keptAside |= entry.path().filename().string().starts_with("settings.json.broken-");
        // Only the quoted case expects a copy; 7, 300 and -20 are out of range but still numbers.
        EXPECT_EQ(keptAside, c.stored[0] == '"');
        world.DestroyNow(&GameManager::Instance->Owner());
        // A copy left by the "big" case would make the -20 case after it fail, as that one expects
        // none.
        fs::remove_all(DataFolder());
    }
}

TEST_F(RenderScaleChoiceTest, TheKeysReachTheStepperFromTheRowAbove) {
    StartWith("{}");
    OpenPicturePage();
    auto& navigator = *world.FindFirst<FocusNavigator>();
    // Starts on the row above the stepper; a negative y moves the focus down the page.
    navigator.Focus(&At<Button>("/Canvas/Settings/PicturePage/TexturesRow/LowButton"));
    navigator.Move({0, -1});
    EXPECT_EQ(navigator.Focused(), &At<Button>(std::string(kRow) + "/LowerButton"));
    // With nothing stored the scale starts at 100, so one press on the lower button gives 90.
    navigator.Press();
    EXPECT_EQ(GraphicsQuality::RenderScale(), 90);
    navigator.Move({1, 0});
    EXPECT_EQ(navigator.Focused(), &At<Button>(std::string(kRow) + "/HigherButton"));
    navigator.Move({0, -1});
    EXPECT_EQ(navigator.Focused(), &At<Slider>("/Canvas/Settings/PicturePage/BrightnessRow/Brightness"));
}

}  // namespace
