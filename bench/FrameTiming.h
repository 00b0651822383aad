#pragma once
// What the drawing benchmarks share: wall time, and frames timed to their completion.
#include <chrono>

#include "engine/app/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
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
