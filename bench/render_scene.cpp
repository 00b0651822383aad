// A level as the game plays it, at 1280 x 720 in the invisible window: the scene file is loaded from
// the assets folder after a frame of the menu, the player turns a full circle over each run, and each
// frame (the game's work, the picture built and drawn, the swap) is timed to its completion, and the
// process's CPU time a frame is given beside it (steadier on a busy machine). For each
// number of rasteriser threads and each quality level a fresh process measures, so that its peak
// memory is that of one setting; it prints p50 and p99 a frame, the median of the runs.
//
//   bench_render_scene [--assets DIR[:DIR...]] [--scene NAME] [--threads 1,4] [--frames 120] [--runs 5]
//
// The thread count goes to the software rasteriser as LP_NUM_THREADS; 1 gives a stable figure of the
// drawing's CPU cost. A GPU driver ignores it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
constexpr float kFrameTime = 1.0f / 60;

struct Options {
    std::string assets = TOCADISCOS_SOURCE_ASSETS;  // folders separated by ':', searched in order
    std::string scene = "Escena1";
    std::vector<int> threads{1, 4};
    int frames = 120, runs = 5;
    int quality = -1;  // set in the measuring process only
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--assets") {
            o.assets = value;
        } else if (name == "--scene") {
            o.scene = value;
        } else if (name == "--frames") {
            o.frames = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--runs") {
            o.runs = std::max(1, std::atoi(value.c_str()));
        } else if (name == "--quality") {
            o.quality = std::atoi(value.c_str());
        } else if (name == "--threads") {
            o.threads.clear();
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                o.threads.push_back(std::atoi(item.c_str()));
        } else {
            std::printf("unknown option %s\n", name.c_str());
            return false;
        }
    }
    if ((argc - 1) % 2) std::printf("option %s has no value\n", argv[argc - 1]);
    return (argc - 1) % 2 == 0;
}

// One setting measured in this process: the level loaded as the game loads it, then the runs.
int Measure(const Options& o, int threads) {
    // What goes wrong (a scene that does not load, a program that does not build) is shown.
    Log::AddSink([](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning) std::printf("%s\n", Log::Line(level, text).c_str());
    });
    Assets::SetRoots(Assets::SplitFolderList(o.assets));
    fs::path data = fs::temp_directory_path() / ("tocadiscos-render-scene-" + std::to_string(getpid()));
    StoredSettings::Open(data);
    Time::Reset();
    // The same flickers, monsters and scares in every run, so that two runs draw the same frames.
    Random::Seed(1);
    World world;
    SceneManager scenes(world);
    InputSystem input(world);
    EventSystem events(world);
    PhysicsSystem physics(world);
    AudioSystem audio(world, std::make_unique<NullSoundDevice>());
    RenderSystem render(world);
    auto window = bench::OpenWindow();
    if (!window) return 1;
    auto renderer = Renderer::Create(*window);
    if (!renderer) return 1;
    Screen::SetSize(window->DrawableSize().x, window->DrawableSize().y);
    render.SetRenderer(renderer.get());
    if (!scenes.LoadNow("Menu")) return 1;
    world.Frame(kFrameTime);
    if (!scenes.LoadNow(o.scene)) {
        std::printf("the scene %s does not load from %s\n", o.scene.c_str(), o.assets.c_str());
        return 1;
    }
    GraphicsQuality::SetQualityLevel(o.quality);
    SceneObject* player = world.FindWithTag("Player");
    bench::FrameFigures figures = bench::TimeFrames(*window, o.runs, o.frames, [&](int frame) {
        if (player) player->SetEulerAngles({0, 360.0f * float(frame) / float(o.frames), 0});
        world.Frame(kFrameTime);
    });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "%s, %d thread%s, quality %-6s: p50 %7.2f ms  p99 %7.2f ms  (runs' p50 %.2f..%.2f)  "
        "CPU %.2f ms  peak memory %.1f MB\n",
        o.scene.c_str(), threads, threads == 1 ? " " : "s",
        std::string(GraphicsQuality::LevelName(o.quality)).c_str(), figures.p50, figures.p99,
        figures.fastestRunP50, figures.slowestRunP50, figures.cpu, double(usage.ru_maxrss) / 1024);
    fs::remove_all(data);
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    if (o.quality >= 0) return Measure(o, o.threads.empty() ? 0 : o.threads.front());
    std::printf("%s at 1280x720, %d runs of %d frames turning a full circle, each frame finished\n",
                o.scene.c_str(), o.runs, o.frames);
    int failed = 0;
    for (int threads : o.threads) {
        for (int quality = 0; quality < GraphicsQuality::LevelCount(); ++quality) {
            std::fflush(stdout);
            pid_t child = fork();
            if (child == 0) {
                setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
                std::string t = std::to_string(threads), q = std::to_string(quality),
                            f = std::to_string(o.frames), r = std::to_string(o.runs);
                execl("/proc/self/exe", argv[0], "--assets", o.assets.c_str(), "--scene", o.scene.c_str(),
                      "--threads", t.c_str(), "--quality", q.c_str(), "--frames", f.c_str(), "--runs",
                      r.c_str(), nullptr);
                _exit(127);
            }
            int status = 0;
            waitpid(child, &status, 0);
            failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
    }
    return failed ? 1 : 0;
}
