#pragma once
// What the drawing benchmarks share: wall time, and frames timed to their completion.
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/app/sdl/Window.h"
#include "engine/render/Image.h"
#include "engine/render/gl/Renderer.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The 1280 x 720 invisible window both drawing benchmarks draw into, vertical sync off; null, said
// on standard output, when the machine gives no GL context.
inline std::unique_ptr<engine::Window> OpenWindow() {
    engine::WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.vsync = false;
    auto window = engine::Window::CreateInvisible(settings);
    if (!window) std::printf("no GL context: neither the offscreen video driver nor a display gave one\n");
    return window;
}

// Milliseconds a frame over `count` frames, each drawn by `drawOne` and swapped. The picture is read
// back at the end, so the time includes the drawing's completion, not only its submission.
template <class DrawOne>
double TimeFrames(engine::Window& window, const engine::Renderer& renderer, int count, DrawOne drawOne) {
    engine::Image finished;
    for (int i = 0; i < 30; ++i) drawOne(), window.Swap();  // the driver settles its shaders and threads
    renderer.CaptureFrame(finished);
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        drawOne();
        window.Swap();
    }
    renderer.CaptureFrame(finished);
    return Milliseconds(Clock::now() - start) / count;
}

}  // namespace bench
