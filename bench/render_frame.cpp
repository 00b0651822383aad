// The renderer alone: frame times of a busy made-up scene (200 boxes, 4 point lights, fog, 1280 x 720)
// and of an empty frame (clear and swap), each frame finished before the clock is read, on the
// invisible window the tests use; and how long the first frame takes. Run it with LP_NUM_THREADS=1
// for a stable figure of the software rasteriser's cost. bench_render_scene draws the game's levels.
#include <chrono>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "FrameTiming.h"
#include "engine/app/sdl/Window.h"
#include "engine/render/gl/Renderer.h"

using namespace engine;
using bench::Clock;
using bench::Milliseconds;

namespace {

RenderFrame BusyScene() {
    RenderFrame frame;
    frame.clearColour = {0.03f, 0.03f, 0.04f, 1};
    frame.camera.view = glm::lookAt(glm::vec3(0, 6, 14), glm::vec3(0, 0, -4), glm::vec3(0, 1, 0));
    frame.ambientColour = glm::vec3(0.08f);
    frame.fog = {FogMode::Linear, {0.03f, 0.03f, 0.04f}, 8, 40, 0};
    frame.shadows = ShadowQuality::Off;
    MeshDraw floor;
    floor.shape = MeshShape::Plane;
    floor.model = glm::scale(glm::mat4(1), glm::vec3(4));
    floor.material.baseColour = {0.4f, 0.35f, 0.3f, 1};
    floor.material.texture = {TextureKind::Planks, {8, 8}};
    frame.meshes.push_back(floor);
    for (int i = 0; i < 200; ++i) {
        MeshDraw box;
        float x = float(i % 20) * 1.6f - 15, z = -float(i / 20) * 2.4f + 4;
        box.model =
            glm::rotate(glm::translate(glm::mat4(1), {x, 0.5f, z}), float(i) * 0.3f, glm::vec3(0, 1, 0));
        box.material.baseColour = {0.5f + 0.1f * (i % 3), 0.4f, 0.35f, 1};
        box.material.texture = {i % 2 ? TextureKind::Bricks : TextureKind::Noise, {1, 1}};
        frame.meshes.push_back(box);
    }
    for (int i = 0; i < 4; ++i) {
        RenderLight light;
        light.position = {float(i) * 8 - 12, 2.5f, -float(i % 2) * 8};
        light.colour = {1, 0.8f, 0.6f};
        light.intensity = 1.5f;
        light.range = 12;
        frame.lights.push_back(light);
    }
    return frame;
}

}  // namespace

int main() {
    auto start = Clock::now();
    auto window = bench::OpenWindow();
    if (!window) return 1;
    auto opened = Clock::now();
    auto renderer = Renderer::Create(*window);
    if (!renderer) return 1;
    RenderFrame busy = BusyScene();
    Image first;
    renderer->Draw(busy, window->DrawableSize());
    renderer->CaptureFrame(first);
    window->Swap();
    auto drawn = Clock::now();
    std::printf("%s, video driver %s, %dx%d\n", window->GraphicsDescription().c_str(),
                window->VideoDriver().c_str(), window->DrawableSize().x, window->DrawableSize().y);
    std::printf("window and context: %.1f ms; renderer and first frame: %.1f ms\n",
                Milliseconds(opened - start), Milliseconds(drawn - opened));

    RenderFrame empty;
    empty.camera.enabled = false;
    const int runs = 5, frames = 100;
    auto timeFrames = [&](const RenderFrame& frame) {
        return bench::TimeFrames(*window, runs, frames,
                                 [&](int) { renderer->Draw(frame, window->DrawableSize()); });
    };
    bench::PrintFigures("empty frame (clear and swap):", timeFrames(empty));
    bench::PrintFigures("200 boxes, 4 lights, fog:", timeFrames(busy));
    busy.shadows = ShadowQuality::Low;
    busy.lights[0].type = LightType::Spot;
    busy.lights[0].direction = {0.3f, -1, -0.4f};
    busy.lights[0].spotAngle = 80;
    busy.lights[0].castsShadows = true;
    bench::PrintFigures("same with a low-quality spot light shadow:", timeFrames(busy));
    return 0;
}
