#include "engine/app/Application.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/ads/AdDelivery.h"
#include "engine/ads/AdProvider.h"
#include "engine/app/AssetCheck.h"
#include "engine/app/Autoplay.h"
#include "engine/app/CommandLine.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/app/Platform.h"
#include "engine/app/ScriptDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/audio/openal/OpenALSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/DataFolder.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StoredSettings.h"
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

bool ReadScript(const std::string& name, std::string& text) {
    std::stringstream buffer;
    if (name == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in) return false;
        buffer << in.rdbuf();
    }
    text = buffer.str();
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
        out_ << CommandLine::Usage();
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
        return AssetCheck::Run(out_) == 0 ? 0 : 1;
    }

    std::string script;
    if (!options_.script.empty() && !ReadScript(options_.script, script)) {
        out_ << "driver: cannot read the script " << options_.script << "\n";
        return 2;
    }
    if (options_.headless) {
        platform_ = options_.windowSize ? std::make_unique<HeadlessPlatform>(options_.windowSize->first,
                                                                             options_.windowSize->second)
                                        : std::make_unique<HeadlessPlatform>();
    } else if (!(platform_ = Platform::MakeWindowed(options_, error))) {
        err_ << "tocadiscos: cannot open a window: " << error << ".\n"
             << "To run without a window: tocadiscos --headless (with --script FILE to drive the game).\n";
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
    audio_ = std::make_unique<AudioSystem>(
        *world_, options_.headless ? std::make_unique<NullSoundDevice>() : OpenALSoundDevice::Create());
    // What an advertising service reports reaches the game at the start of a frame.
    ads_ = std::make_unique<AdDelivery>(*world_);
    // A headless run has no renderer and draws nothing.
    render_ = std::make_unique<RenderSystem>(*world_);
    render_->SetRenderer(platform_->GetRenderer());
    if (!options_.script.empty()) {
        driver_ = std::make_unique<ScriptDriver>(*this, out_);
        if (!driver_->Load(script)) return 2;
    }

    fs::path dataFolder = options_.dataDir.empty() ? DataFolder::Default() : options_.dataDir;
    OpenLog(dataFolder);
    StoredSettings::Open(dataFolder);
    GraphicsQuality::LoadRenderScale();
    if (options_.seed) Random::Seed(*options_.seed);

    if (!EnterFirstScene()) return 1;
    if (driver_) return driver_->Run();
    while (Step()) {
    }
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
    std::vector<fs::path> folders;
    for (std::size_t start = 0; start <= named.size();) {
        std::size_t end = named.find(':', start);
        if (end == std::string::npos) end = named.size();
        fs::path folder = named.substr(start, end - start);
        std::error_code ec;
        if (folder.empty() || !fs::is_directory(folder, ec)) {
            error = "the assets folder " + folder.string() + " (from " + namedBy + ") is not a folder";
            return false;
        }
        folders.push_back(folder);
        start = end + 1;
    }
    Assets::SetRoots(folders);
    return true;
}

void Application::OpenLog(const fs::path& dataFolder) {
    outSink_ = Log::AddSink(
        [this](LogLevel level, std::string_view text) { out_ << Log::Line(level, text) << std::endl; });
    if (dataFolder.empty()) return;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    logFile_ = std::make_unique<std::ofstream>(dataFolder / "last-run.log", std::ios::trunc);
    if (!*logFile_) {
        logFile_.reset();
        Log::Warning("The log cannot be written to " + (dataFolder / "last-run.log").string() + ".");
        return;
    }
    fileSink_ = Log::AddSink(
        [this](LogLevel level, std::string_view text) { *logFile_ << Log::Line(level, text) << std::endl; });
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
    FrameStats::Add(FrameStats::Drawing, std::chrono::duration<double>(ended - presented).count());
    FrameStats::Add(FrameStats::Whole, std::chrono::duration<double>(ended - started).count());
    FrameStats::EndFrame();
    ended_ = scenes_->QuitRequested();
    return !ended_;
}

}  // namespace engine
