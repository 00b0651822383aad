// A test level built from components and drawn through the render system at 1280 x 720: a room of
// 50 boxes, 4 lights (one a shadow-casting spot), fog and a HUD of images and texts. Prints its frame
// time next to an empty frame (clear and swap), the cost of the same frames with no window, the time
// from the process's start to the first drawn frame, and the peak resident memory.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "FrameTiming.h"
#include "engine/app/sdl/Window.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/UIRect.h"

using namespace engine;
using bench::Clock;
using bench::Milliseconds;
using bench::TimeFrames;

namespace {
// Megabytes resident now, and at the most so far.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// Seconds since this process was started, as the system counts it (to a hundredth of a second).
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
        if (i == 1)
            while (field.back() != ')' && stat >> field) {
            }  // the program's name may hold spaces
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) + now.tv_nsec * 1e-9 - started;
}

SceneObject* Object(World& world, const char* name, glm::vec3 position, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject(name, parent);
    o->SetPosition(position);
    return o;
}

void UiElement(World& world, SceneObject* layer, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               const char* text) {
    SceneObject* o = world.CreateObject(text ? "Text" : "Image", layer);
    auto* rect = o->AddComponent<UIRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    if (text) {
        auto* label = o->AddComponent<UIText>();
        label->text = text;
        label->fontSize = 30;
    } else {
        o->AddComponent<UIImage>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
    }
}

void BuildLevel(World& world) {
    SceneObject* player = Object(world, "Player", {0, 1.6f, -9});
    player->SetTag(Camera::kMainTag);
    player->SetEulerAngles({8, 10, 0});
    player->AddComponent<Camera>();
    auto* lighting = world.CreateObject("Lighting")->AddComponent<SceneLighting>();
    lighting->ambientColour = glm::vec3(0.06f);
    lighting->fogMode = FogMode::Linear;
    lighting->fogColour = {0.02f, 0.02f, 0.03f};
    lighting->fogStart = 6;
    lighting->fogEnd = 28;

    SceneObject* floor = Object(world, "Floor", {0, 0, 0});
    floor->SetLocalScale({2.4f, 1, 2.4f});
    auto* floorMesh = floor->AddComponent<MeshRenderer>();
    floorMesh->shape = MeshShape::Plane;
    floorMesh->texture = TextureKind::Planks;
    floorMesh->textureTiling = {10, 10};
    for (int wall = 0; wall < 4; ++wall) {
        glm::vec3 at = wall < 2 ? glm::vec3(wall ? 12 : -12, 2, 0) : glm::vec3(0, 2, wall == 2 ? 12 : -12);
        SceneObject* o = Object(world, "Wall", at);
        o->SetLocalScale(wall < 2 ? glm::vec3(0.3f, 4, 24) : glm::vec3(24, 4, 0.3f));
        auto* mesh = o->AddComponent<MeshRenderer>();
        mesh->texture = TextureKind::Bricks;
        mesh->textureTiling = {6, 1};
    }
    for (int i = 0; i < 46; ++i) {
        SceneObject* crate = Object(world, "Crate", {float(i % 8) * 2.6f - 9, 0.5f, float(i / 8) * 3.2f - 6});
        crate->SetEulerAngles({0, float(i) * 23, 0});
        auto* mesh = crate->AddComponent<MeshRenderer>();
        mesh->baseColour = {0.55f + 0.1f * float(i % 3), 0.42f, 0.3f, 1};
        mesh->texture = i % 2 ? TextureKind::Planks : TextureKind::Noise;
    }
    for (int i = 0; i < 3; ++i) {
        auto* bulb =
            Object(world, "Bulb", {float(i) * 8 - 8, 3, float(i % 2) * 6 - 2})->AddComponent<Light>();
        bulb->colour = {1, 0.8f, 0.6f};
        bulb->intensity = 1.5f;
        bulb->range = 10;
    }
    SceneObject* torch = Object(world, "Torch", {0.3f, 1.5f, -8.5f}, player);
    torch->SetLocalEulerAngles({0, 0, 0});
    auto* spot = torch->AddComponent<Light>();
    spot->lightType = LightType::Spot;
    spot->spotAngle = 50;
    spot->range = 18;
    spot->castsShadows = true;

    SceneObject* hud = world.CreateObject("HUD");
    hud->AddComponent<UILayer>();
    UiElement(world, hud, {0, 1}, {20, -20}, {320, 60}, nullptr);
    UiElement(world, hud, {0, 1}, {30, -25}, {300, 50}, "CDs: 2 / 5");
    UiElement(world, hud, {1, 1}, {-20, -20}, {80, 80}, nullptr);
    UiElement(world, hud, {0, 0}, {40, 40}, {220, 220}, nullptr);
    UiElement(world, hud, {1, 0}, {-40, 40}, {140, 140}, nullptr);
    UiElement(world, hud, {0.5f, 0}, {0, 100}, {900, 50},
              "Has recogido todos los CDs, ¡ponlos en el tocadiscos!");
}

}  // namespace

int main() {
    auto mainStarted = Clock::now();
    // The level first, as a headless run has it: what the game's own objects cost.
    World world;
    RenderSystem system(world);
    BuildLevel(world);
    world.Frame(1.0f / 60);
    double levelOnly = ResidentMegabytes();

    auto window = bench::OpenWindow();
    if (!window) return 1;
    double withContext = ResidentMegabytes();
    auto renderer = Renderer::Create(*window);
    if (!renderer) return 1;
    Screen::SetSize(window->DrawableSize().x, window->DrawableSize().y);
    system.SetRenderer(renderer.get());
    world.Frame(1.0f / 60);
    Image first;
    renderer->CaptureFrame(first);
    window->Swap();
    double sinceStart = SecondsSinceProcessStart();
    double sinceMain = Milliseconds(Clock::now() - mainStarted);
    double afterFirst = ResidentMegabytes();

    std::printf("%s, video driver %s, %dx%d, %zu meshes, %zu lights, %zu UI layers\n",
                window->GraphicsDescription().c_str(), window->VideoDriver().c_str(),
                window->DrawableSize().x, window->DrawableSize().y, system.Frame().meshes.size(),
                system.Frame().lights.size(), system.Frame().ui.size());
    std::printf("first drawn frame: %.0f ms after the process started (%.1f ms after main began)\n",
                sinceStart * 1000, sinceMain);

    const int frames = 200;
    RenderFrame empty;
    empty.camera.enabled = false;
    double emptyMs =
        TimeFrames(*window, *renderer, frames, [&] { renderer->Draw(empty, window->DrawableSize()); });
    std::printf("empty frame (clear and swap): %6.2f ms\n", emptyMs);
    // The level's own quality first, as a player who never opens the settings plays it.
    const int defaultLevel = GraphicsQuality::QualityLevel();
    double peakAtDefault = 0;
    for (int level : {defaultLevel, 0, 2}) {
        GraphicsQuality::SetQualityLevel(level);
        double sceneMs = TimeFrames(*window, *renderer, frames, [&] { world.Frame(1.0f / 60); });
        std::printf("the level at quality %-6s: %6.2f ms a frame = %7.1fx the empty frame\n",
                    std::string(GraphicsQuality::LevelName(level)).c_str(), sceneMs, sceneMs / emptyMs);
        if (level == defaultLevel) peakAtDefault = PeakResidentMegabytes();
    }

    const int rounds = 1000;
    auto start = Clock::now();
    for (int i = 0; i < rounds; ++i) system.BuildFrame();
    std::printf("building its frame from the components: %.2f us\n",
                Milliseconds(Clock::now() - start) * 1000 / rounds);
    system.SetRenderer(nullptr);
    start = Clock::now();
    for (int i = 0; i < rounds; ++i) world.Frame(1.0f / 60);
    std::printf("a frame of it with no window (nothing built or drawn): %.2f us\n",
                Milliseconds(Clock::now() - start) * 1000 / rounds);

    std::printf(
        "resident memory: %.1f MB with the level and no window, %.1f MB with the GL context, "
        "%.1f MB after the first frame\n",
        levelOnly, withContext, afterFirst);
    std::printf("peak resident memory: %.1f MB playing at quality %s, %.1f MB after trying every quality\n",
                peakAtDefault, std::string(GraphicsQuality::LevelName(defaultLevel)).c_str(),
                PeakResidentMegabytes());
    return 0;
}
