/*
 * Runs whole games inside the test process and hands back their exit status and output as strings.
 * The fixture makes a temporary folder for each test, fills it with scenes and a script, builds a
 * command line that points there and runs an Application on it. The two components give those
 * scenes something to observe: scripts read the probe's fields and call its operations by the
 * names registered here, and the keeper leaves an object that outlives its scene. Scenes have to
 * be written before Run, which writes only the script.
 */
#include "engine/app/GameRun.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace engine;

// Scripts find these fields by the quoted names, as in tuning.amount, so changing a string breaks
// the scripts that use it.
void DriverTestTuning::Describe(Describer<DriverTestTuning>& d) {
    d.Field("amount", &DriverTestTuning::amount).Field("steps", &DriverTestTuning::steps);
}

ENGINE_REGISTER_COMPONENT(DriverTestProbe)

void DriverTestProbe::AddPoints(int n) {
    // The two-argument form adds its numbers and calls this one, so either form logs one line:
    // from 5, a call with 2 and 3 logs "Points now 10".
    points += n;
    Log::Info(Format("Points now {0}", points));
}
void DriverTestProbe::Say(std::string text) {
    said = text;
    Log::Info("Said: " + text);
}
void DriverTestProbe::Leave() {
    SceneManager::Current()->Quit();
}
void DriverTestProbe::GoTo(std::string scene) {
    SceneManager::Current()->LoadScene(scene);
}
void DriverTestProbe::Roll() {
    points = Random::Range(0, 1000000);
}
Routine DriverTestProbe::Later() {
    // Each call starts a wait of its own on game time, so two calls in a row log two lines one
    // second later.
    co_await Seconds(1);
    Log::Info("Later came");
}
void DriverTestProbe::OnFrame() {
    // Counts the frames that see the key go down, not the frames it is held, so one press should
    // add 1 however long it lasts.
    if (Input::GetKeyDown("q")) ++keyDownFrames;
    mouseSeen += Input::GetAxis("Mouse X");
}

void DriverTestProbe::Describe(Describer<DriverTestProbe>& d) {
    // AddPoints is overloaded, so its bare address would be ambiguous and a cast has to pick each
    // form. Both are registered under one name, and the number of arguments in a call decides
    // which runs.
    d.Field("points", &DriverTestProbe::points)
        .Field("ready", &DriverTestProbe::ready)
        .Field("label", &DriverTestProbe::label)
        .Field("offset", &DriverTestProbe::offset)
        .Field("tuning", &DriverTestProbe::tuning)
        .Field("said", &DriverTestProbe::said)
        .Field("movedByHand", &DriverTestProbe::movedByHand)
        .Field("keyDownFrames", &DriverTestProbe::keyDownFrames)
        .Field("mouseSeen", &DriverTestProbe::mouseSeen)
        .Operation("AddPoints", static_cast<void (DriverTestProbe::*)(int)>(&DriverTestProbe::AddPoints))
        .Operation("AddPoints", static_cast<void (DriverTestProbe::*)(int, int)>(&DriverTestProbe::AddPoints))
        .Operation("Say", &DriverTestProbe::Say)
        .Operation("PointsTimes", &DriverTestProbe::PointsTimes)
        .Operation("Offset", &DriverTestProbe::Offset)
        .Operation("Leave", &DriverTestProbe::Leave)
        .Operation("GoTo", &DriverTestProbe::GoTo)
        .Operation("Roll", &DriverTestProbe::Roll)
        .Operation("Later", &DriverTestProbe::Later);
}

ENGINE_REGISTER_COMPONENT(DriverTestKeeper)

void DriverTestKeeper::OnStarted() {
    // Neither scene file contains "Kept", so finding it after a load shows that the menu really
    // ran first.
    World::Current().KeepAcrossLoads(World::Current().CreateObject("Kept"));
    Log::Info("Keeper started");
}

void GameRun::SetUp() {
    // The process id separates test processes running side by side, and the counter separates the
    // tests within one process.
    static int runs = 0;
    root = std::filesystem::temp_directory_path() /
           ("game-run-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    assets = root / "assets";
    data = root / "data";
    std::filesystem::create_directories(assets / "scenes");
    std::filesystem::create_directories(assets / "templates");
}

void GameRun::TearDown() {
    std::filesystem::remove_all(root);
}

void GameRun::Write(const std::string& relative, const std::string& text) const {
    // The stream creates no folders, so the parent must exist already; writing the same path again
    // replaces the file.
    std::ofstream(root / relative) << text;
}

void GameRun::WriteStandardScenes() const {
    // With anchors and pivot at 0, Play starts at (100, 100) and its size of 200 by 50 puts the
    // centre at (200, 125). Cover stretches over its whole parent and starts inactive, so it
    // blocks Play only once a script switches it on.
    Write("assets/scenes/Menu.json", R"({ "objects": [
      { "name": "Probe", "position": [1, 2, 3], "components": [ { "type": "DriverTestProbe" } ],
        "children": [ { "name": "Body", "components": [ { "type": "DriverTestProbe", "label": "body" } ] } ] },
      { "name": "Keeper", "components": [ { "type": "DriverTestKeeper" } ] },
      { "name": "Speaker", "components": [ { "type": "SoundEmitter" } ] },
      { "name": "Canvas", "components": [ { "type": "UILayer" } ], "children": [
        { "name": "Play", "components": [
          { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
            "anchoredPosition": [100, 100], "sizeDelta": [200, 50] },
          { "type": "UIImage" },
          { "type": "Button", "onClick": [ { "target": "/Probe:DriverTestProbe", "call": "Say", "args": ["clicked"] } ] } ] },
        { "name": "Cover", "active": false, "components": [
          { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "UIImage" } ] } ] }
    ] })");
    // The inactive object comes first on purpose of the lookup tests: taking simply the first
    // probe would give "off" instead of "on".
    Write("assets/scenes/Level.json", R"({ "objects": [
      { "name": "Off", "active": false, "components": [ { "type": "DriverTestProbe", "label": "off" } ] },
      { "name": "On", "components": [ { "type": "DriverTestProbe", "label": "on" } ] }
    ] })");
}

GameRun::Result GameRun::Run(const std::string& script, std::vector<std::string> args) const {
    Write("script.txt", script);
    args.insert(args.begin(), {"--headless", "--script", (root / "script.txt").string()});
    return RunArgs(std::move(args));
}

GameRun::Result GameRun::RunArgs(std::vector<std::string> args) const {
    args.insert(args.end(), {"--assets", assets.string(), "--data-dir", data.string()});
    GameOptions options;
    std::string error;
    Result result;
    // When Parse refuses, the result keeps its status of -1, which matches none of the exit codes
    // the tests expect.
    if (!CommandLine::Parse(args, options, error)) {
        ADD_FAILURE() << error;
        return result;
    }
    std::ostringstream out, err;
    {
        // The inner scope destroys the application before the streams are read, so anything it
        // writes while shutting down is captured as well.
        Application app(options, out, err);
        result.status = app.Run();
    }
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Log lines start with a bracketed level such as "[info]"; dropping them leaves what the driver
// itself printed, in order.
std::vector<std::string> GameRun::DriverLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("[")) lines.push_back(line);
    return lines;
}
