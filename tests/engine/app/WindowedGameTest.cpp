// The real game in an invisible window (the offscreen video driver, ES 3 on the software renderer):
// what a player sees of the menu and the game-over scene.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "StbImage.h"
#include "TestAssets.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    float Luma(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    // Mean brightness of a box given in fractions of the picture, (0, 0) the top-left corner.
    float Mean(float x0, float y0, float x1, float y1) const {
        double sum = 0;
        int n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++n) sum += Luma(x, y);
        return n ? float(sum / n) : 0;
    }
    float Spread() const {
        float mean = Mean(0, 0, 1, 1), sum = 0;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4) sum += std::abs(Luma(x, y) - mean);
        return sum / float((height / 4) * (width / 4));
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + 3 * p.width * p.height);
    stbi_image_free(data);
    return p;
}

class WindowedGame : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tocadiscos-windowed-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs a script in a window; false when this machine can give the game no window at all.
    bool Run(const std::string& script, const std::string& options = "") {
        std::ofstream(folder / "script.txt") << script;
        // Under the leak checker, the graphics driver's one-time allocations look like leaks once it has
        // unloaded itself, with no trace left of whose they were; the game's own leaks are checked by
        // every headless run, so here the leak check is off.
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string sanitizer =
            "ASAN_OPTIONS=" + (asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0 ";
        std::string command = sanitizer + "SDL_VIDEODRIVER=offscreen " + std::string(TOCADISCOS_TEST_BINARY) +
                              " --fps 60 --assets " + TestAssetFolders() + " " + options + " --data-dir " +
                              (folder / "data").string() + " --script " + (folder / "script.txt").string() +
                              " > " + (folder / "out.txt").string() + " 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(folder / "out.txt");
        output.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    Picture Shot(const char* name) { return Load(folder / name); }

    fs::path folder;
    std::string output;
};

TEST_F(WindowedGame, TheMenuFadesInOverItsRoomWithItsTextDrawn) {
    if (!Run("frames 2\nscreenshot " + (folder / "f2.png").string() + "\nframes 1\nscreenshot " +
             (folder / "f3.png").string() + "\nwait 1.2\nscreenshot " + (folder / "lit.png").string() +
             "\nswitch /Canvas/FirstMenu/Title off\nframes 1\nscreenshot " +
             (folder / "untitled.png").string() + "\n")) {
        if (output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << output;
        FAIL() << output;
    }
    Picture early = Shot("f2.png"), next = Shot("f3.png"), lit = Shot("lit.png"),
            untitled = Shot("untitled.png");
    ASSERT_GT(lit.width, 0) << output;
    // The room behind the menu: black at first, brighter frame by frame as the fade lifts.
    float roomEarly = early.Mean(0, 0.05f, 0.3f, 0.95f), roomNext = next.Mean(0, 0.05f, 0.3f, 0.95f),
          roomLit = lit.Mean(0, 0.05f, 0.3f, 0.95f);
    EXPECT_LT(roomEarly, roomNext);
    EXPECT_LT(roomNext, roomLit);
    EXPECT_GT(roomLit, 10.0f);  // dark but readable, not black
    EXPECT_GT(lit.Spread(), 5.0f);
    // The title is drawn: switching it off changes its place on screen and nothing far from it.
    EXPECT_GT(lit.Mean(0.35f, 0.1f, 0.65f, 0.3f) - untitled.Mean(0.35f, 0.1f, 0.65f, 0.3f), 5.0f);
    EXPECT_NEAR(lit.Mean(0, 0.6f, 0.25f, 0.9f), untitled.Mean(0, 0.6f, 0.25f, 0.9f), 1.0f);
}

TEST_F(WindowedGame, TheGameOverSceneIsShownAfterTheTransition) {
    if (!Run("call :FadeControllerDEMO2.FadeAndLoadScene GameOver 0.2 False\nwait-scene GameOver\nwait 1.2\n"
             "screenshot " +
             (folder / "over.png").string() + "\n")) {
        if (output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << output;
        FAIL() << output;
    }
    Picture over = Shot("over.png");
    ASSERT_GT(over.width, 0) << output;
    // Lit in red: the floor the player fell on.
    int x = over.width / 10, y = over.height * 9 / 10;
    const unsigned char* p = &over.rgb[3 * (static_cast<std::size_t>(y) * over.width + x)];
    EXPECT_GT(p[0], p[1] + 10) << "expected a red-lit floor at the bottom-left";
}

}  // namespace

namespace {
TEST_F(WindowedGame, TheTestLevelIsDarkButTheWayAheadIsLit) {
    if (!Run("call :FadeControllerDEMO2.FadeAndLoadScene TestRoom 0.1 False\nwait-scene TestRoom\nwait 1.5\n"
             "screenshot " +
             (folder / "level.png").string() + "\n")) {
        if (output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << output;
        FAIL() << output;
    }
    Picture level = Shot("level.png");
    ASSERT_GT(level.width, 0) << output;
    EXPECT_GT(level.Spread(), 5.0f);
    // The floor ahead, under the lamp and the light carried with the camera, reads against the dark.
    EXPECT_GT(level.Mean(0.35f, 0.65f, 0.65f, 0.95f), 20.0f);
    EXPECT_LT(level.Mean(0.3f, 0.3f, 0.5f, 0.5f), level.Mean(0.35f, 0.65f, 0.65f, 0.95f));
}
}  // namespace

namespace {
// Every panel of the menu at three window shapes: a wide screen, a phone on its side and a tablet. The
// pictures are kept under screenshots/menu/ in the build folder, to be looked at; each must differ
// from the one before it, as each shows another panel.
TEST_F(WindowedGame, EveryMenuPanelIsPicturedAtThreeWindowShapes) {
    const std::pair<const char*, const char*> steps[] = {
        {"main", "wait 1.2"},
        {"levels", "call :UIMenuManager.Position2\ncall :UIMenuManager.PlayCampaignMobile\nwait 1.3"},
        {"difficulty", "call :UIMenuManager.SelectScene Escena1\nframes 2"},
        {"settings_picture",
         "call :UIMenuManager.Back\ncall :UIMenuManager.Back\ncall :UIMenuManager.AreYouSureMobile\n"
         "call :UIMenuManager.GeneralPanel\ncall :UIMenuManager.SettingsPage 0\nwait 1.3"},
        {"settings_sound", "call :UIMenuManager.SettingsPage 1\nframes 2"},
        {"settings_controls", "call :UIMenuManager.SettingsPage 2\nframes 2"},
        {"settings_game", "call :UIMenuManager.SettingsPage 3\nframes 2"},
        {"help", "call :UIMenuManager.Back\ncall :UIMenuManager.HelpMenu\nframes 2"},
        {"credits", "call :UIMenuManager.Back\ncall :UIMenuManager.CreditsMenu\nframes 2"},
        {"quit", "call :UIMenuManager.Back\ncall :UIMenuManager.Back\nframes 2"},
        {"focus", "call :UIMenuManager.Back\nkey press down\nframes 1\nkey press down\nframes 2"},
    };
    for (const char* shape : {"1280x720", "2400x1080", "2048x1536"}) {
        SCOPED_TRACE(shape);
        fs::path kept = fs::current_path() / "screenshots" / "menu" / shape;
        fs::create_directories(kept);
        std::string script;
        for (auto& [name, commands] : steps)
            script += std::string(commands) + "\nscreenshot " +
                      (kept / (std::string(name) + ".png")).string() + "\n";
        if (!Run(script, std::string("--ad-unit test-fill --window-size ") + shape)) {
            if (output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << output;
            FAIL() << output;
        }
        Picture before;
        for (auto& [name, commands] : steps) {
            Picture shot = Load(kept / (std::string(name) + ".png"));
            ASSERT_EQ(std::to_string(shot.width) + "x" + std::to_string(shot.height), shape) << name;
            EXPECT_GT(shot.Mean(0, 0, 1, 1), 10.0f) << name << " is dark past reading";
            if (!before.rgb.empty()) {
                EXPECT_NE(shot.rgb, before.rgb) << name << " shows the same as the step before";
            }
            before = std::move(shot);
        }
        EXPECT_EQ(output.find("[error]"), std::string::npos) << output;
    }
}
}  // namespace

namespace {
TEST_F(WindowedGame, TheFullScreenSettingTakesTheWindowToTheWholeScreenAndBackAtOnce) {
    const std::string button = "/Canvas/Settings/PicturePage/FullScreenRow/FullScreen";
    if (!Run("call :UIMenuManager.AreYouSureMobile\ncall :UIMenuManager.GeneralPanel\nframes 2\nclick " +
                 button + "\nwait 0.5\nscreenshot " + (folder / "full.png").string() + "\nclick " + button +
                 "\nwait 0.5\nscreenshot " + (folder / "windowed.png").string() + "\n",
             "--window-size 640x360")) {
        if (output.find("cannot open a window") != std::string::npos) GTEST_SKIP() << output;
        FAIL() << output;
    }
    Picture full = Shot("full.png"), windowed = Shot("windowed.png");
    ASSERT_GT(full.width, 0) << output;
    EXPECT_NE(std::pair(full.width, full.height), std::pair(640, 360))
        << "the screen's size, not the window's";
    EXPECT_EQ(std::pair(windowed.width, windowed.height), std::pair(640, 360));
}
}  // namespace
