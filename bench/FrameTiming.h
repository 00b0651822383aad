#pragma once
// What the drawing benchmarks share: the invisible window, and frames timed one by one to their
// completion, summed up as the median over runs of each run's p50 and p99.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/app/sdl/Window.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds of CPU this process has used, on all its threads: on a loaded machine a steadier
// figure of the work than the wall clock.
inline double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The 1280 x 720 invisible window the drawing benchmarks draw into, vertical sync off; null, said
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

// The value below which `share` of the samples lie (nearest rank).
inline double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::size_t rank = std::min(samples.size() - 1, std::size_t(share * double(samples.size())));
    std::nth_element(samples.begin(), samples.begin() + rank, samples.end());
    return samples[rank];
}

struct FrameFigures {
    double p50 = 0, p99 = 0;  // milliseconds a frame: the median over runs of each run's figure
    double fastestRunP50 = 0, slowestRunP50 = 0;  // how far the runs were apart
    double cpu = 0;                               // CPU milliseconds a frame over all the runs
};

// `runs` runs of `count` frames after a warm-up run. A frame is `drawOne(frame index)` and the swap,
// and it is timed to its completion: a software rasteriser queues frames and finishes them later, so
// a clock read after a swap that only hands a frame over would count what was queued, not what was
// drawn. The invisible window's swap waits for the frame to be finished (a display's swap shows it).
template <class DrawOne>
FrameFigures TimeFrames(engine::Window& window, int runs, int count, DrawOne drawOne) {
    std::vector<double> frames(count), p50s, p99s;
    auto run = [&] {
        for (int i = 0; i < count; ++i) {
            auto start = Clock::now();
            drawOne(i);
            window.Swap();
            frames[i] = Milliseconds(Clock::now() - start);
        }
    };
    run();  // the driver settles its shaders and threads
    double cpuStart = ProcessCpuMilliseconds();
    for (int r = 0; r < runs; ++r) {
        run();
        p50s.push_back(Percentile(frames, 0.5));
        p99s.push_back(Percentile(frames, 0.99));
    }
    FrameFigures figures;
    figures.cpu = (ProcessCpuMilliseconds() - cpuStart) / double(runs * count);
    figures.p50 = Percentile(p50s, 0.5);
    figures.p99 = Percentile(p99s, 0.5);
    figures.fastestRunP50 = *std::min_element(p50s.begin(), p50s.end());
    figures.slowestRunP50 = *std::max_element(p50s.begin(), p50s.end());
    return figures;
}

inline void PrintFigures(const char* what, const FrameFigures& f) {
    std::printf("%-44s p50 %7.2f ms  p99 %7.2f ms  (runs' p50 %.2f..%.2f)  CPU %.2f ms\n", what, f.p50, f.p99,
                f.fastestRunP50, f.slowestRunP50, f.cpu);
}

}  // namespace bench
