// How long synthesizing each sound recipe takes, and all of them together. Loading only reads the
// recipe; the samples are made the first time a clip plays, so this is the cost paid then, or up
// front by anything that warms the clips ahead of time. Each clip is made several times and the
// fastest run is shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main() {
    constexpr int kRuns = 5;
    std::vector<fs::path> recipes;
    for (auto& entry : fs::directory_iterator(fs::path(TOCADISCOS_SOURCE_ASSETS) / "sounds"))
        if (entry.path().extension() == ".json") recipes.push_back(entry.path());
    std::sort(recipes.begin(), recipes.end());

    double totalLoad = 0, totalSynth = 0, totalSeconds = 0;
    std::printf("%-16s %9s %10s %12s %10s\n", "clip", "length s", "load ms", "synthesis ms", "x realtime");
    for (auto& file : recipes) {
        double bestLoad = 1e9, bestSynth = 1e9;
        float length = 0;
        for (int run = 0; run < kRuns; ++run) {
            std::string error;
            auto start = Clock::now();
            auto clip = engine::SoundClip::Load(file, error);
            auto loaded = Clock::now();
            if (!clip) {
                std::printf("%s\n", error.c_str());
                return 1;
            }
            clip->Samples();
            auto made = Clock::now();
            bestLoad = std::min(bestLoad, std::chrono::duration<double, std::milli>(loaded - start).count());
            bestSynth = std::min(bestSynth, std::chrono::duration<double, std::milli>(made - loaded).count());
            length = clip->Length();
        }
        totalLoad += bestLoad;
        totalSynth += bestSynth;
        totalSeconds += length;
        std::printf("%-16s %9.3f %10.3f %12.2f %10.0f\n", file.stem().string().c_str(), length, bestLoad,
                    bestSynth, length * 1000 / bestSynth);
    }
    std::printf("%-16s %9.3f %10.3f %12.2f %10.0f\n", "all", totalSeconds, totalLoad, totalSynth,
                totalSeconds * 1000 / totalSynth);
    return 0;
}
