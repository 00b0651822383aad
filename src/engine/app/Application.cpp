#include "engine/app/Application.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "engine/ads/AdDelivery.h"
#include "engine/ads/AdProvider.h"
#include "engine/app/AssetCheck.h"
#include "engine/app/Autoplay.h"
#include "engine/app/CommandLine.h"
#include "engine/app/FramePacer.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/LibraryChatter.h"
#include "engine/app/Platform.h"
#include "engine/app/ScriptDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/audio/openal/OpenALSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Strings.h"
#include "engine/core/Text.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr float kDefaultFps = 60;
constexpr float kLongestFrame = 0.1f;  // a stall of the machine is not a jump in the game
const char* const kFirstScene = "Menu";

volatile std::sig_atomic_t stopSignal = 0;
extern "C" void StopOnSignal(int) {
    stopSignal = 1;
}

// Ctrl+C and a polite kill end the run after its frame, for as long as this lives.
class StopOnSignals {
  public:
    StopOnSignals()
        : interrupt_(std::signal(SIGINT, StopOnSignal)), terminate_(std::signal(SIGTERM, StopOnSignal)) {
        stopSignal = 0;
    }
    ~StopOnSignals() {
        std::signal(SIGINT, interrupt_);
        std::signal(SIGTERM, terminate_);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

  private:
    void (*interrupt_)(int);
    void (*terminate_)(int);
};

// Far beyond any script a person writes; an endless one (/dev/zero through a pipe) stops here.
constexpr std::size_t kLongestScript = std::size_t{16} << 20;

// A script file (a pipe will do) or standard input, whole; false with FAULT when it cannot be read.
bool ReadScript(const std::string& name, std::string& text, std::string& fault) {
    if (name != "-")
        return TextFile::Read(name, text, fault, kLongestScript, true) == TextFile::Outcome::Read;
    text.clear();
    char buffer[65536];
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        if (text.size() + static_cast<std::size_t>(std::cin.gcount()) > kLongestScript) {
            fault = "is larger than " + std::to_string(kLongestScript) + " bytes";
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    }
    return true;
}
}  // namespace

Application::Application(GameOptions options) : Application(std::move(options), std::cout, std::cerr) {}

Application::Application(GameOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

Application::~Application() {
    // The game's objects go while the log still listens: their last words are kept.
    driver_.reset();
    render_.reset();
    ads_.reset();
    audio_.reset();
    physics_.reset();
    events_.reset();
    input_.reset();
    scenes_.reset();
    world_.reset();
    CloseLog();
    platform_.reset();
    dataLock_.reset();
}

int Application::Main(int argc, const char* const* argv) {
    GameOptions options;
    std::string error;
    if (!CommandLine::Parse(argc, argv, options, error)) {
        std::cerr << "tocadiscos: " << error << "\nRun tocadiscos --help to see the options.\n";
        return 2;
    }
    return Application(std::move(options)).Run();
}

int Application::Run() {
    if (options_.help) {
        std::string noAssets;
        out_ << CommandLine::Usage(FindAssets(noAssets) ? SceneNames() : std::vector<std::string>{});
        return 0;
    }
    if (options_.version) {
        out_ << "tocadiscos " << TOCADISCOS_VERSION << "\n";
        return 0;
    }
    AdProvider::SetDefaultUnit(options_.adUnit);
    std::string error;
    if (!FindAssets(error)) {
        err_ << "tocadiscos: " << error << "\n";
        return 2;
    }
    if (options_.checkAssets) {
        OpenLog({});
        return AssetCheck::Run(out_, {kFirstScene}) == 0 ? 0 : 1;
    }

    std::string script;
    if (!options_.script.empty() && !ReadScript(options_.script, script, error)) {
        out_ << "driver: cannot read the script " << options_.script << ": " << error << "\n";
        return 2;
    }
    // The log is open before the window and the sound device, so why they failed is in last-run.log;
    // the lock comes before the log: a second copy must not even start the first one's log afresh.
    fs::path dataFolder = options_.dataDir.empty() ? DataFolder::Default() : options_.dataDir;
    if (!LockDataFolder(dataFolder)) return 1;
    OpenLog(dataFolder);
    if (options_.headless) {
        platform_ = options_.windowSize ? std::make_unique<HeadlessPlatform>(options_.windowSize->first,
                                                                             options_.windowSize->second)
                                        : std::make_unique<HeadlessPlatform>();
    } else {
        LibraryChatter quiet("window");
        platform_ = Platform::MakeWindowed(options_, error);
    }
    if (!platform_) {
        Log::Error("The game cannot open a window: " + error + ".");
        err_ << "To run without a window: tocadiscos --headless (with --script FILE to drive the game).\n";
        return 1;
    }

    Time::Reset();
    FrameStats::Reset();
    world_ = std::make_unique<World>();
    scenes_ = std::make_unique<SceneManager>(*world_);
    // Each system takes its place in the frame by its phase (FramePhase), whatever the order here.
    input_ = std::make_unique<InputSystem>(*world_);
    events_ = std::make_unique<EventSystem>(*world_);
    physics_ = std::make_unique<PhysicsSystem>(*world_);
    // Headless runs are silent but keep sound time: a clip still plays for its length.
    std::unique_ptr<SoundDevice> sound;
    if (options_.headless) {
        sound = std::make_unique<NullSoundDevice>();
    } else {
        LibraryChatter quiet("sound");
        sound = OpenALSoundDevice::Create();
    }
    audio_ = std::make_unique<AudioSystem>(*world_, std::move(sound));
    // What an advertising service reports reaches the game at the start of a frame.
    ads_ = std::make_unique<AdDelivery>(*world_);
    // A headless run has no renderer and draws nothing.
    render_ = std::make_unique<RenderSystem>(*world_);
    render_->SetRenderer(platform_->GetRenderer());
    if (!options_.script.empty()) {
        driver_ = std::make_unique<ScriptDriver>(*this, out_);
        if (!driver_->Load(script)) return 2;
    }

    StoredSettings::Open(dataFolder);
    GraphicsQuality::LoadRenderScale();
    Strings::UseStoredLanguage();
    if (options_.seed) Random::Seed(*options_.seed);

    // Said before the first scene speaks, so it is the first line of such a run.
    // A script or the bot asks for speed; a bare headless run keeps the frame rate.
    bool paced = options_.headless && !driver_ && !options_.autoplay;
    std::optional<StopOnSignals> stoppable;
    if (paced) {
        stoppable.emplace();
        Log::Info(Format(
            "Running headless: no window and no sound, {0} frames a second from the scene \"{1}\", "
            "until the game quits or is stopped (Ctrl+C). A script (--script FILE) drives it and "
            "runs it at full speed.",
            options_.fps.value_or(kDefaultFps), options_.scene.empty() ? kFirstScene : options_.scene));
    }
    if (!EnterFirstScene()) return 1;
    if (driver_) return driver_->Run();
    if (paced) return RunHeadlessUnscripted();
    while (Step()) {
    }
    return 0;
}

int Application::RunHeadlessUnscripted() {
    FramePacer pacer(options_.fps.value_or(kDefaultFps));
    while (!stopSignal && Step()) std::this_thread::sleep_for(pacer.WaitAfterFrame(FramePacer::Clock::now()));
    if (stopSignal)
        Log::Info(Format("Stopped after {0} frames.", static_cast<long long>(Time::FrameCount())));
    return 0;
}

bool Application::FindAssets(std::string& error) const {
    std::string named;
    std::string namedBy;
    if (!options_.assets.empty()) {
        named = options_.assets.string();
        namedBy = "--assets";
    } else if (const char* fromEnvironment = std::getenv("TOCADISCOS_ASSETS");
               fromEnvironment && *fromEnvironment) {
        named = fromEnvironment;
        namedBy = "TOCADISCOS_ASSETS";
    }
    if (namedBy.empty()) {
        std::error_code ec;
        fs::path besideProgram = fs::read_symlink("/proc/self/exe", ec).parent_path() / ".." / "assets";
        Assets::SetRoot(!ec && fs::is_directory(besideProgram, ec) ? besideProgram
                                                                   : fs::path(TOCADISCOS_SOURCE_ASSETS));
        return true;
    }
    // Several folders are separated by ':' and searched in order (test data before the game's own).
    std::vector<fs::path> folders = Assets::SplitFolderList(named);
    for (const fs::path& folder : folders) {
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) {
            error = "the assets folder " + folder.string() + " (from " + namedBy + ") is not a folder";
            return false;
        }
    }
    Assets::SetRoots(folders);
    return true;
}

std::vector<std::string> Application::SceneNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Assets::Root() / "scenes", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Application::OpenLog(const fs::path& dataFolder) {
    outSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        if (level != LogLevel::Debug) out_ << Log::Line(level, text) << std::endl;
    });
    if (dataFolder.empty()) return;
    std::string fault;
    fs::path file = dataFolder / "last-run.log";
    if (!(logFile_ = LogFile::Open(file, fault))) {
        Log::Warning("The log cannot be written to " + file.string() + ": " + fault + ".");
        return;
    }
    fileSink_ = Log::AddSink(
        [this](LogLevel level, std::string_view text) { logFile_->WriteLine(Log::Line(level, text)); });
}

bool Application::LockDataFolder(const fs::path& dataFolder) {
    // A folder that cannot be made or locked is reported by the stored settings, and the game goes on.
    std::string fault;
    bool inUse = false;
    if (!DataFolder::Create(dataFolder, fault) ||
        (dataLock_ = DataFolderLock::Take(dataFolder, fault, inUse)) || !inUse)
        return true;
    OpenLog({});
    Log::Error("The game cannot start: " + fault + ".");
    return false;
}

void Application::CloseLog() {
    if (outSink_) Log::RemoveSink(outSink_);
    if (fileSink_) Log::RemoveSink(fileSink_);
    outSink_ = fileSink_ = 0;
    logFile_.reset();
}

bool Application::EnterFirstScene() {
    if (!scenes_->LoadNow(kFirstScene)) {
        Log::Error(std::string("The game cannot start without its first scene, \"") + kFirstScene + "\".");
        return false;
    }
    if (options_.autoplay && !StartAutoplay(*world_, options_)) return false;
    if (options_.scene.empty() || options_.scene == kFirstScene) return true;
    // One frame of the menu makes what it keeps across loads, as a player passing through it would.
    if (!Step()) return true;
    if (scenes_->LoadNow(options_.scene)) return true;
    Log::Error("The game cannot start in the scene \"" + options_.scene + "\".");
    return false;
}

float Application::NextFrameTime() {
    if (options_.headless || options_.fps) return 1.0f / options_.fps.value_or(kDefaultFps);
    auto now = std::chrono::steady_clock::now();
    float elapsed = hadFrame_ ? std::chrono::duration<float>(now - lastFrame_).count() : 1.0f / kDefaultFps;
    hadFrame_ = true;
    lastFrame_ = now;
    return std::clamp(elapsed, 0.0f, kLongestFrame);
}

bool Application::Step() {
    if (ended_) return false;
    if (!platform_->PollEvents(*input_)) {
        ended_ = true;
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    world_->Frame(NextFrameTime());
    const auto presented = std::chrono::steady_clock::now();
    platform_->Present();  // where a frame waits for its drawing to be finished, and for the display
    const auto ended = std::chrono::steady_clock::now();
    // A run without a window draws nothing: the call's own few microseconds are not drawing.
    if (platform_->HasWindow())
        FrameStats::Add(FrameStats::Drawing, std::chrono::duration<double>(ended - presented).count());
    FrameStats::Add(FrameStats::Whole, std::chrono::duration<double>(ended - started).count());
    FrameStats::EndFrame();
    ended_ = scenes_->QuitRequested();
    return !ended_;
}

}  // namespace engine
