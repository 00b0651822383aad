#pragma once
#include <array>
#include <string>

namespace engine {

// How long the parts of each of the last frames took, by the clock on the wall, so that anyone can
// measure a level without a profiler (the script driver's "frame-stats N" prints them). The frame
// adds what each part took while it runs; the application closes it.
class FrameStats {
  public:
    enum Part { Logic, Physics, Building, Drawing, Whole, kParts };
    static constexpr int kKept = 600;

    // Adds to the part's time in the frame under way.
    static void Add(Part part, double seconds);
    // The frame under way is done: its times join the last kKept frames'.
    static void EndFrame();
    // "frames=N logic p50=A p99=B physics ... building ... drawing ... frame ... (ms)" over the last
    // `frames` frames (at most the ones kept).
    static std::string Report(int frames);
    static void Reset();

  private:
    static std::array<double, kParts> current_;
    static std::array<std::array<float, kKept>, kParts> kept_;
    static int next_, count_;
};

}  // namespace engine
