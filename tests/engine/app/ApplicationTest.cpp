/*
 * Runs the whole game from its command line and checks what it leaves outside: exit status,
 * output, the last-run log, the asset report and the frames given to a window. Most tests write
 * small scenes into the GameRun fixture's folders, run a driver script or an option, and search
 * the Result. WindowedRun swaps in a fake window for runs that need one, and the last test starts
 * the built program as a separate process. Status 0 means a good run, 1 a game or check that
 * failed, and 2 a refused command line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/app/GameRun.h"
#include "engine/app/Platform.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

// A file that cannot be opened gives empty text, so a check for words that must be present then
// fails as it should.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(GameRun, TheLogGoesToStandardOutputAndToAFreshLastRunLog) {
    WriteStandardScenes();
    Result first = Run("call :DriverTestProbe.Say first run\nget :DriverTestProbe.said");
    EXPECT_TRUE(first.Shows("[info] Said: first run\n")) << first.out;
    Result second = Run("call :DriverTestProbe.Say second run\nget :DriverTestProbe.said");
    std::string log = FileText(data / "last-run.log");
    EXPECT_NE(log.find("[info] Said: second run\n"), std::string::npos) << log;
    // The second run must start the log anew; text of the first one here would mean that it was
    // appended to.
    EXPECT_EQ(log.find("first run"), std::string::npos) << log;
    EXPECT_EQ(log.find("value "), std::string::npos) << "the driver's own lines are not the game's log";
}

TEST_F(GameRun, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesTheFirstOnesLogAlone) {
    WriteStandardScenes();
    std::string fault;
    bool inUse = false;
    ASSERT_TRUE(DataFolder::Create(data, fault)) << fault;
    // Stands in for the log of a running copy, so that any write by the second one would show.
    std::ofstream(data / "last-run.log") << "the first copy's log\n";
    {
        // The lock is held until the end of this block. The run after the block finds the folder
        // free and has to start normally.
        auto first = DataFolderLock::Take(data, fault, inUse);  // as a running game holds it
        ASSERT_TRUE(first) << fault;
        Result second = Run("frames 1");
        EXPECT_EQ(second.status, 1);
        EXPECT_TRUE(
            second.Shows("[error] The game cannot start: another copy of the game is using the data "
                         "folder " +
                         data.string() + ".\n"))
            << second.out;
        EXPECT_EQ(FileText(data / "last-run.log"), "the first copy's log\n");
    }
    EXPECT_EQ(Run("frames 1").status, 0);
}

TEST_F(GameRun, ALinkOrAFifoInPlaceOfTheLogIsNeitherFollowedNorWaitedFor) {
    WriteStandardScenes();
    std::filesystem::create_directories(data);
    const std::filesystem::path log = data / "last-run.log", outside = root / "outside";
    std::ofstream(outside) << "untouched";
    // A log opened through this link would overwrite the file outside the data folder. The game
    // must warn, go on without its log and leave that file as it was.
    std::filesystem::create_symlink(outside, log);
    Result linked = Run("frames 1");
    EXPECT_EQ(linked.status, 0);
    EXPECT_TRUE(linked.Shows("[warning] The log cannot be written to " + log.string() + ": it is a link."))
        << linked.out;
    EXPECT_EQ(FileText(outside), "untouched");

    std::filesystem::remove(log);
    // Opening a FIFO for writing normally blocks until someone reads it, so a game that opened it
    // plainly would hang here.
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    EXPECT_EQ(Run("frames 1").status, 0);

    std::filesystem::remove(log);
    EXPECT_EQ(Run("frames 1").status, 0);
    // A newly created log may be read and written by its owner and by nobody else.
    EXPECT_EQ(std::filesystem::status(log).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(GameRun, TheGameDoesNotStartWithoutItsMenuOrInASceneThatDoesNotBuild) {
    // No scenes have been written yet, so even the menu is missing.
    Result noMenu = Run("frames 1");
    EXPECT_EQ(noMenu.status, 1);
    EXPECT_TRUE(noMenu.Shows("[error] The game cannot start without its first scene, \"Menu\"."))
        << noMenu.out;
    WriteStandardScenes();
    // The standard scenes exist by now, so the only thing wrong is the scene asked for.
    Result noLevel = Run("frames 1", {"--scene", "Nowhere"});
    EXPECT_EQ(noLevel.status, 1);
    EXPECT_TRUE(noLevel.Shows("[error] The game cannot start in the scene \"Nowhere\".")) << noLevel.out;
}

TEST_F(GameRun, FixedFramesAndASeedMakeARunRepeatable) {
    WriteStandardScenes();
    const char* script = "frames 3\nprint-time\ncall :DriverTestProbe.Roll\nget :DriverTestProbe.points";
    Result a = Run(script, {"--fps", "30", "--seed", "5"});
    Result b = Run(script, {"--fps", "30", "--seed", "5"});
    Result c = Run(script, {"--fps", "30", "--seed", "6"});
    ASSERT_EQ(a.status, 0) << a.out;
    // Three frames at 30 per second make 3 / 30 = 0.1 s of game time, whatever the real time
    // taken.
    EXPECT_TRUE(a.Shows("time game=0.1 unscaled=0.1 frame=3 scene=Menu")) << a.out;
    EXPECT_EQ(a.out, b.out);
    // The runs differ only in the seed, so the difference has to come from the rolled points.
    EXPECT_NE(a.out, c.out);
}

// The hash of the world's state repeats with the seed, and follows what the game draws from it: with a
// draw, two seeds give two hashes; without one, the seed leaves no mark.
TEST_F(GameRun, TheWorldHashRepeatsWithTheSeedAndFollowsTheRandomDraws) {
    WriteStandardScenes();
    auto hash = [&](const char* script, const char* seed) {
        Result r = Run(script, {"--scene", "Level", "--seed", seed});
        EXPECT_EQ(r.status, 0) << r.out;
        auto lines = DriverLines(r.out);
        // The hash command comes last in each script, so its line is the last one from the driver.
        // An empty text stands for a run without driver lines.
        return lines.empty() ? std::string() : lines.back();
    };
    const char* drawing = "frames 3\ncall :DriverTestProbe.Roll\nframes 2\nhash";
    std::string first = hash(drawing, "5");
    EXPECT_EQ(first.rfind("hash = ", 0), 0u) << first;
    // Sixteen characters have to follow the prefix.
    EXPECT_EQ(first.size(), std::string("hash = ").size() + 16);
    EXPECT_EQ(hash(drawing, "5"), first);
    EXPECT_NE(hash(drawing, "6"), first);
    const char* still = "frames 5\nhash";
    EXPECT_EQ(hash(still, "5"), hash(still, "6"));

    // What the hash is made of can be written out, to compare two runs.
    std::filesystem::path file = root / "state.txt";
    ASSERT_EQ(Run("write-state " + file.string(), {"--scene", "Level"}).status, 0);
    std::ifstream in(file);
    std::string state((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(state.find("/On tag="), std::string::npos) << state;
    EXPECT_NE(state.find(" DriverTestProbe\n  points = 0.000\n"), std::string::npos) << state;
}

TEST_F(GameRun, CheckAssetsListsEveryFaultOfScenesAndTemplates) {
    WriteStandardScenes();
    Result clean = RunArgs({"--check-assets"});
    // The same check on good scenes comes first, so that the faults found later can only come from
    // the files added below.
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_TRUE(clean.Shows("check-assets: 2 scene(s) and 0 template(s) in ")) << clean.out;
    EXPECT_TRUE(clean.Shows(", 0 fault(s)\n"));

    // Two faults in one scene, an unknown component type and an unknown key. Both must be listed,
    // so the check may not stop at the first.
    Write("assets/scenes/Broken.json",
          R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] },
                                                          { "name": "B", "colour": 3 } ] })");
    Write(
        "assets/templates/crate.json",
        R"({ "objects": [ { "name": "Crate", "components": [ { "type": "DriverTestProbe", "points": "many" } ] } ] })");
    // Well formed, but a template must hold exactly one object.
    Write("assets/templates/pair.json", R"({ "objects": [ { "name": "One" }, { "name": "Two" } ] })");
    Result faulty = RunArgs({"--check-assets"});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_TRUE(faulty.Shows("fault: scenes/Broken.json: objects[0].components[0]")) << faulty.out;
    EXPECT_TRUE(faulty.Shows("fault: scenes/Broken.json: objects[1]")) << faulty.out;
    EXPECT_TRUE(faulty.Shows("fault: templates/crate.json: ")) << faulty.out;
    EXPECT_TRUE(faulty.Shows("fault: templates/pair.json: a template holds exactly one object"))
        << faulty.out;
    EXPECT_TRUE(faulty.Shows("check-assets: 3 scene(s) and 2 template(s) in ")) << faulty.out;
    // Two faults in Broken.json, one in crate.json for text in place of a number, and one in
    // pair.json: four in all.
    EXPECT_TRUE(faulty.Shows(", 4 fault(s)\n")) << faulty.out;
}

TEST_F(GameRun, CheckAssetsNamesAMissingFirstSceneAndWhatIsNoFileInPlaceOfOne) {
    WriteStandardScenes();
    std::filesystem::remove(assets / "scenes" / "Menu.json");
    // The link's target is relative to its own folder, so it points to itself and can never be
    // resolved.
    std::filesystem::create_symlink("Loop.json", assets / "scenes" / "Loop.json");
    std::filesystem::create_symlink("Nothing.json", assets / "scenes" / "Dangling.json");
    std::filesystem::create_directory(assets / "scenes" / "Folder.json");
    // As with the log, a plain open of this FIFO would wait for a writer and the check would never
    // end.
    ASSERT_EQ(mkfifo((assets / "scenes" / "Fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directories(assets / "templates");
    std::filesystem::create_symlink("loop.json", assets / "templates" / "loop.json");
    // 1e400 is valid JSON but beyond the largest double, about 1.8e308, so the reader must report
    // it rather than take it as infinity.
    Write("assets/templates/huge.json", R"({ "objects": [ { "name": "H", "layer": 1e400 } ] })");

    Result result = RunArgs({"--check-assets"});
    EXPECT_EQ(result.status, 1);
    for (const char* fault : {
             "fault: the game needs it: Scene \"Menu\" cannot be loaded: no asset \"Menu\"",
             "fault: Scene \"Loop\" cannot be loaded: the asset \"Loop\" (scenes/Loop.json) cannot be "
             "followed",
             "fault: Scene \"Dangling\" cannot be loaded: the asset \"Dangling\" (scenes/Dangling.json) is a "
             "link",
             "fault: Scene \"Folder\" cannot be loaded: the asset \"Folder\" (scenes/Folder.json) is a "
             "folder",
             "fault: Scene \"Fifo\" cannot be loaded: the asset \"Fifo\" (scenes/Fifo.json) is a FIFO",
             "fault: the asset \"loop\" (templates/loop.json) cannot be followed",
             "fault: templates/huge.json: line 1, column 40: the number 1e400 is out of range",
         })
        EXPECT_TRUE(result.Shows(fault)) << fault << "\n" << result.out;
    // Level and the four odd entries make five scenes, since an entry counts even when it cannot
    // be read. The removed menu does not count, but it does add a fault, which brings the faults
    // to seven.
    EXPECT_TRUE(result.Shows("check-assets: 5 scene(s) and 2 template(s) in ")) << result.out;
    EXPECT_TRUE(result.Shows(", 7 fault(s)\n")) << result.out;
}

// A window as the window backend would give it: it counts the frames it shows, types "q" once, takes
// pictures, and can be closed after some frames.
struct FakeWindow : Platform {
    // Static, because the game makes the window itself through Make() and the test never holds it.
    // The counts can still be read after the run has ended. A negative closeAfter means that the
    // window never closes.
    static inline int polls = 0, presents = 0, closeAfter = -1;
    static inline std::vector<std::string> pictures;
    bool HasWindow() const override { return true; }
    bool PollEvents(InputSystem& input) override {
        // The count goes up first, so the key arrives with the second poll, and only once.
        if (++polls == 2) input.KeyDown("q");
        // With closeAfter at 4, polls 1 to 4 keep the game going and the fifth ends it.
        return closeAfter < 0 || polls <= closeAfter;
    }
    void Present() override { ++presents; }
    bool Screenshot(const std::filesystem::path& file, std::string&) override {
        pictures.push_back(file.string());
        return true;
    }
    static std::unique_ptr<Platform> Make(const GameOptions&, std::string&) {
        // The counts start again with each window, so they describe the latest run only.
        // closeAfter and the pictures are left alone here, as the test sets the first before the
        // window is made; SetUp() resets both.
        polls = presents = 0;
        return std::make_unique<FakeWindow>();
    }
};

struct WindowedRun : GameRun {
    void SetUp() override {
        GameRun::SetUp();
        WriteStandardScenes();
        FakeWindow::closeAfter = -1;
        FakeWindow::pictures.clear();
    }
    void TearDown() override {
        // The maker belongs to the whole process, so the one found at the start is put back for
        // the tests that follow.
        Platform::SetWindowedMaker(previous);
        GameRun::TearDown();
    }
    Result RunWindowed(const std::string& script) const {
        Write("script.txt", script);
        return RunArgs({"--fps", "60", "--script", (root / "script.txt").string()});
    }
    // Installs the fake while the fixture is being constructed, before SetUp(), and keeps the
    // maker it replaced.
    Platform::Maker previous = Platform::SetWindowedMaker(&FakeWindow::Make);
};

TEST_F(WindowedRun, AWindowFeedsInputShowsEveryFrameAndTakesScreenshots) {
    // The key is typed once, so the probe must count one frame with it down. The three frames must
    // each be shown once.
    Result r = RunWindowed("frames 3\nexpect :DriverTestProbe.keyDownFrames 1\nscreenshot shot.png");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(FakeWindow::presents, 3);
    EXPECT_EQ(FakeWindow::pictures, std::vector<std::string>{"shot.png"});
    EXPECT_FALSE(r.Shows("skipped")) << r.out;
}

TEST_F(WindowedRun, ClosingTheWindowEndsTheGame) {
    FakeWindow::closeAfter = 4;
    Result scripted = RunWindowed("frames 10\nexpect-scene Menu");
    // The script asked for ten frames and got four, so the run counts as failed and the driver
    // names the line it had reached.
    EXPECT_EQ(scripted.status, 1);
    EXPECT_TRUE(scripted.Shows("driver: line 1: the game ended here")) << scripted.out;
    EXPECT_EQ(FakeWindow::presents, 4);
    Result played = RunArgs({});  // no script: the game runs until the window closes
    EXPECT_EQ(played.status, 0);
    // Four again and not eight, since the second run made a new window and its counts began at
    // zero.
    EXPECT_EQ(FakeWindow::presents, 4);
}

TEST_F(WindowedRun, WithoutAWindowBackendTheGameSaysHowToRunHeadless) {
    // Takes away the fake that the fixture installed, leaving the game with no way to open a
    // window. TearDown() still restores the earlier maker.
    Platform::SetWindowedMaker(nullptr);
    Result r = RunArgs({});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot open a window: this build has no window backend"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

// The program itself, for what happens before any game exists.
int RunProgram(const std::string& args, std::string& output) {
    std::string command = std::string(TOCADISCOS_TEST_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::array<char, 512> buffer;
    output.clear();
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // Called after the output has been read to its end. pclose() waits for the program and gives a
    // wait status, from which the exit code still has to be taken.
    int status = ::pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Program, ABadCommandLineIsRefusedWithStatusTwoAndAClearMessage) {
    std::string output;
    EXPECT_EQ(RunProgram("--headless --frames 3", output), 2);
    EXPECT_NE(output.find("tocadiscos: unknown option \"--frames\""), std::string::npos) << output;
    EXPECT_NE(output.find("--help"), std::string::npos) << output;
    // The folder is checked along with the command line, so a bad one gives 2 and not the 1 of a
    // game that fails to start.
    EXPECT_EQ(RunProgram("--headless --assets /nonexistent/folder", output), 2);
    EXPECT_NE(output.find("the assets folder /nonexistent/folder (from --assets) is not a folder"),
              std::string::npos)
        << output;
    EXPECT_EQ(RunProgram("--version", output), 0);
    // The whole output is compared, so --version may print nothing besides this one line.
    EXPECT_EQ(output, "tocadiscos " TOCADISCOS_VERSION "\n");
}

}  // namespace
