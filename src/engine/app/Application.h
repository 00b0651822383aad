#pragma once
#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/app/GameOptions.h"

namespace engine {

class AdDelivery;
class DataFolderLock;
class LogFile;
class AudioSystem;
class EventSystem;
class InputSystem;
class PhysicsSystem;
class RenderSystem;
class Platform;
class SceneManager;
class ScriptDriver;
class World;

// One run of the game, from the command line to the exit status.
//
// It finds the assets folder (--assets, else $TOCADISCOS_ASSETS, else ../assets next to the program
// when that exists, else the source tree's), opens the stored settings in the data folder (--data-dir,
// else the player's), writes the log to standard output and to last-run.log there, and starts in
// "Menu". With --scene NAME the menu runs one frame first, so what it keeps across loads exists, then
// NAME is loaded as if the player had come from the menu. The game ends when it quits, when the window
// is closed, or when the script ends.
//
// One copy of the game at a time uses a data folder: a second one started on it says so and exits.
//
// Exit status: 0 for a run that ended normally, 1 for a failed expectation of the script or a game
// that could not start (no first scene, no window, its data folder in use), 2 for a bad command line
// or script.
class Application {
  public:
    explicit Application(GameOptions options);
    Application(GameOptions options, std::ostream& out, std::ostream& err);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // main() in one call: reads the command line, runs, and gives the exit status.
    static int Main(int argc, const char* const* argv);

    int Run();

    // One frame: the player's input, the world's frame, the picture shown. False once the game has
    // ended; no frame runs after that.
    bool Step();
    // The length of the next frame: fixed when headless or with --fps, else the time since the last.
    float NextFrameTime();

    World& GetWorld() { return *world_; }
    SceneManager& GetScenes() { return *scenes_; }
    InputSystem& GetInput() { return *input_; }
    EventSystem& GetEvents() { return *events_; }
    Platform& GetPlatform() { return *platform_; }

  private:
    bool FindAssets(std::string& error) const;
    // Makes the data folder and holds its lock; false, with the error shown, when another copy holds it.
    bool LockDataFolder(const std::filesystem::path& dataFolder);
    void OpenLog(const std::filesystem::path& dataFolder);
    bool EnterFirstScene();
    void CloseLog();

    GameOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AdDelivery> ads_;
    std::unique_ptr<RenderSystem> render_;
    std::unique_ptr<ScriptDriver> driver_;
    std::unique_ptr<DataFolderLock> dataLock_;
    std::unique_ptr<LogFile> logFile_;
    int outSink_ = 0, fileSink_ = 0;
    bool ended_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    bool hadFrame_ = false;
};

}  // namespace engine
