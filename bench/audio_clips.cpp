// Synthesizes every sound recipe and prints what can be measured of it, since the sounds cannot be
// listened to here: length, peak and RMS level (dB below full scale), and spectral centroid, the
// "brightness" (a footstep sits low, glass high).
//   bench_audio_clips [--wav DIR] [RECIPE.json ...]   with no recipes: all of assets/sounds
// With --wav each clip is also written to DIR/<name>.wav for a look with other tools.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace fs = std::filesystem;
using engine::SoundClip;

namespace {

// An in-place radix-2 FFT without scaling. The length must be a power of two, since both the
// reordering and the doubling block sizes depend on it; Centroid passes 2048 values.
void Transform(std::vector<std::complex<float>>& values) {
    std::size_t n = values.size();
    // j follows i with its bits reversed: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only
    // when i < j moves each pair once; without that test the second visit would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    // Merges neighbouring transforms of size / 2 into one of size, so the smaller blocks must be
    // finished first. w steps round the unit circle by one turn for each k.
    for (std::size_t size = 2; size <= n; size <<= 1) {
        std::complex<float> turn =
            std::polar(1.0f, -2 * std::numbers::pi_v<float> / static_cast<float>(size));
        for (std::size_t start = 0; start < n; start += size) {
            std::complex<float> w = 1;
            for (std::size_t k = 0; k < size / 2; ++k, w *= turn) {
                auto even = values[start + k], odd = values[start + k + size / 2] * w;
                values[start + k] = even + odd;
                values[start + k + size / 2] = even - odd;
            }
        }
    }
}

// Magnitude-weighted mean frequency over windowed frames of the whole clip.
double Centroid(const std::vector<std::int16_t>& samples, int rate) {
    constexpr std::size_t kFrame = 2048;
    double weighted = 0, total = 0;
    std::vector<std::complex<float>> frame(kFrame);
    // Frames overlap by half, so what the window fades out at one frame's edge is near the middle
    // of the next. Past the end of the clip the frame is filled with zeros: 3000 samples give
    // frames at 0, 1024 and 2048.
    for (std::size_t start = 0; start < samples.size(); start += kFrame / 2) {
        for (std::size_t i = 0; i < kFrame; ++i) {
            // A Hann window: it falls to zero at the frame's edges, so the cut does not smear
            // false high frequencies over the spectrum.
            float window = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * i / kFrame);
            float x = start + i < samples.size() ? samples[start + i] / 32768.0f : 0;
            frame[i] = x * window;
        }
        Transform(frame);
        // Bin 0, the constant offset, has no pitch and is left out; the bins above half the frame
        // mirror these. Bin b stands for b * rate / 2048 Hz, so at 44100 Hz bin 100 is about 2153
        // Hz.
        for (std::size_t bin = 1; bin < kFrame / 2; ++bin) {
            double magnitude = std::abs(frame[bin]);
            weighted += magnitude * bin * rate / kFrame;
            total += magnitude;
        }
    }
    return total > 0 ? weighted / total : 0;
}

// Amplitude ratio to decibels: 1 gives 0, 0.5 about -6. Silence gives -999 in place of minus
// infinity.
double Decibels(double level) {
    return level > 0 ? 20 * std::log10(level) : -999;
}

void WriteWave(const fs::path& file, const SoundClip& clip) {
    const auto& samples = clip.Samples();
    auto put32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(file, std::ios::binary);
    std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(clip.Channels()));
    put32(out, static_cast<std::uint32_t>(clip.SampleRate()));
    put32(out, static_cast<std::uint32_t>(clip.SampleRate() * clip.Channels() * 2));
    put16(out, static_cast<std::uint16_t>(clip.Channels() * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path waveFolder;
    std::vector<fs::path> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--wav" && i + 1 < argc)
            waveFolder = argv[++i];
        else
            recipes.push_back(arg);
    }
    if (recipes.empty()) {
        for (auto& entry : fs::directory_iterator(fs::path(TOCADISCOS_SOURCE_ASSETS) / "sounds"))
            if (entry.path().extension() == ".json") recipes.push_back(entry.path());
        // Directory order is unspecified; sorting keeps the table's rows in the same order from
        // run to run.
        std::sort(recipes.begin(), recipes.end());
    }
    if (!waveFolder.empty()) fs::create_directories(waveFolder);

    int failures = 0;
    std::printf("%-16s %8s %6s %9s %9s %10s\n", "clip", "length s", "rate", "peak dB", "RMS dB",
                "centroid Hz");
    for (auto& file : recipes) {
        std::string error;
        auto clip = SoundClip::Load(file, error);
        // A recipe that fails to load costs only its own row; the rest are still measured, and the
        // exit status becomes 1.
        if (!clip) {
            std::printf("%s\n", error.c_str());
            ++failures;
            continue;
        }
        const auto& samples = clip->Samples();
        double peak = 0, energy = 0;
        for (auto s : samples) {
            peak = std::max(peak, std::abs(s / 32768.0));
            energy += (s / 32768.0) * (s / 32768.0);
        }
        double rms = samples.empty() ? 0 : std::sqrt(energy / samples.size());
        std::printf("%-16s %8.3f %6d %9.1f %9.1f %10.0f\n", clip->Name().c_str(), clip->Length(),
                    clip->SampleRate(), Decibels(peak), Decibels(rms), Centroid(samples, clip->SampleRate()));
        if (!waveFolder.empty()) WriteWave(waveFolder / (clip->Name() + ".wav"), *clip);
    }
    return failures == 0 ? 0 : 1;
}
