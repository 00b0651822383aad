// A shipped level as the player meets it (the largest, Escena3, unless another is named): the time from
// the difficulty's choice to the level's first frame, the logic and physics of a frame with the player
// walking by the stick and five monsters out (p50 and p99 of single frames), headless frames a second,
// then in a 1280 x 720 window the draw calls a frame and the drawing time next to an empty frame, and the
// peak resident memory.
//   bench_level [SCENE]
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "engine/render/MeshRenderer.h"

#include "FrameTiming.h"
#include "enemy/Enemy.h"
#include "enemy/EnemySpawner.h"
#include "enemy/SpawnManager.h"
#include "engine/ads/AdDelivery.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StoredSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"
#include "state/GameController.h"
#include "state/GameManager.h"

using namespace engine;
using bench::Clock;
using bench::Milliseconds;

namespace {
constexpr float kFrame = 1.0f / 60;

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

int ActiveEnemies(World& world) {
    int n = 0;
    world.ForEachObject([&](SceneObject& o) {
        auto* enemy = o.GetComponent<Enemy>();
        n += enemy && enemy->IsActiveAndEnabled();
        return true;
    });
    return n;
}
}  // namespace

int main(int argc, char** argv) {
    std::string level = argc > 1 ? argv[1] : "Escena3";
    Assets::SetRoot(TOCADISCOS_SOURCE_ASSETS);
    StoredSettings::Open(std::filesystem::temp_directory_path() / "tocadiscos-bench-level");
    Random::Seed(1);
    World world;
    SceneManager scenes(world);
    EventSystem events(world);
    AudioSystem audio(world, std::make_unique<NullSoundDevice>());
    AdDelivery ads(world);
    PhysicsSystem physics(world);
    RenderSystem render(world);
    if (!scenes.LoadNow("Menu")) return 1;
    world.Frame(kFrame);
    if (GameManager::Instance) GameManager::Instance->SetSelectedDifficulty("Normal");

    // What the press of a difficulty waits for once the fade-out has ended: the level read, built and
    // entered, and its first frame run.
    auto pressed = Clock::now();
    if (!scenes.LoadNow(level)) return 1;
    // The spawner waits for good: the monsters measured are the five sent out below.
    if (auto* spawner = world.FindFirst<EnemySpawner>())
        spawner->minSpawnInterval = spawner->maxSpawnInterval = 1e6f;
    world.Frame(kFrame);
    double toFirstFrame = Milliseconds(Clock::now() - pressed);

    // Five monsters out that neither kill nor vanish while they are measured.
    if (auto* profile = world.FindFirst<GameController>()) {
        profile->normalTimeToKillPlayer = 1e6f;
        profile->normalMinTimeToDisappear = profile->normalMaxTimeToDisappear = 1e6f;
    }
    SceneObject* player = world.FindPath("/Player");
    if (auto* manager = world.FindFirst<SpawnManager>())
        for (int i = 0; i < 5; ++i) manager->SpawnEnemy(player->Position());
    // The stick held forward, a little to the side, so the player walks the corridors and into walls.
    SceneObject* stick = world.FindPath("/Controls/Stick");
    glm::vec2 centre = stick->GetComponent<UIRect>()->Rect().Center();
    events.PointerDown(0, centre);
    events.PointerMove(0, centre + glm::vec2(30, 100));

    int sent = ActiveEnemies(world);
    const int frames = 20000;
    std::vector<double> each;
    each.reserve(frames);
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        auto before = Clock::now();
        world.Frame(kFrame);
        each.push_back(Milliseconds(Clock::now() - before) * 1000);
    }
    double total = Milliseconds(Clock::now() - start) / 1000;
    std::printf("%s: the difficulty's press to the first frame %.1f ms (after the 1 s fade-out)\n",
                level.c_str(), toFirstFrame);
    std::printf(
        "logic and physics a frame, player walking, %d monsters out (%d at the end): p50 %.1f us, p99 %.1f "
        "us\n",
        sent, ActiveEnemies(world), bench::Percentile(each, 0.5), bench::Percentile(each, 0.99));
    std::printf("headless: %.0f frames a second\n", frames / total);
    std::printf("peak resident memory headless: %.1f MB\n", PeakResidentMegabytes());

    auto window = bench::OpenWindow();
    if (!window) return 0;
    auto renderer = Renderer::Create(*window);
    if (!renderer) return 1;
    Screen::SetSize(window->DrawableSize().x, window->DrawableSize().y);
    render.SetRenderer(renderer.get());
    world.Frame(kFrame);
    int draws = 0;
    for (const MeshDraw& d : render.Frame().meshes) draws += d.enabled;
    std::map<std::string, int> byRoot;
    for (auto* r : MeshRenderer::All()) {
        const SceneObject* o = &r->Owner();
        while (o->Parent()) o = o->Parent();
        ++byRoot[o->Name()];
    }
    std::string biggest;
    for (auto& [name, n] : byRoot) biggest += " " + name + " " + std::to_string(n);
    std::printf("mesh renderers by top object:%s\n", biggest.c_str());
    RenderFrame empty;
    empty.camera.enabled = false;
    auto emptyFrames =
        bench::TimeFrames(*window, 3, 60, [&](int) { renderer->Draw(empty, window->DrawableSize()); });
    auto levelFrames = bench::TimeFrames(*window, 3, 60, [&](int) { world.Frame(kFrame); });
    std::printf("%s, %dx%d: %d mesh draws a frame (%zu lights)\n", window->VideoDriver().c_str(),
                window->DrawableSize().x, window->DrawableSize().y, draws, render.Frame().lights.size());
    bench::PrintFigures("a frame of the level, walking", levelFrames);
    bench::PrintFigures("the empty frame", emptyFrames);
    std::printf("peak resident memory with the window: %.1f MB\n", PeakResidentMegabytes());
    return 0;
}
