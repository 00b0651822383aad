#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What a recipe file asks the synthesizer to play, read and checked once: the layers' sound settings
// and every note of every layer laid out in time, repeats and random variations already drawn, so the
// length of the sound is known before anything is synthesized.
struct SoundRecipe {
    enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };

    // A value that moves over the time of a note: straight lines between (seconds, value) points,
    // holding the first and last values outside them.
    struct Contour {
        std::vector<std::pair<float, float>> points;
        float At(float seconds) const;
        bool Moves() const { return points.size() > 1; }
    };

    struct Envelope {
        float attack = 0.005f, decay = 0, sustain = 1, release = 0.02f;
    };

    struct Filter {
        enum class Kind { LowPass, HighPass, BandPass };
        Kind kind = Kind::LowPass;
        Contour cutoffOctaves;  // log2 of the cutoff or centre frequency in Hz
        float q = 1;            // band-pass sharpness
    };

    struct Partial {
        float ratio = 1, gain = 1;
    };

    struct Layer {
        Wave wave = Wave::Sine;
        float volume = 1;
        Envelope envelope;
        Contour sweep;                            // semitones away from the note's pitch
        float vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
        float tremoloRate = 0, tremoloDepth = 0;  // Hz, fraction of the volume
        std::vector<Filter> filters;
        std::vector<Partial> partials{{1, 1}};  // the plain wave unless the recipe lists others
        float drive = 0;                        // soft clipping, 0 for none
        float density = 0;                      // crackle clicks per second
    };

    struct Note {
        int layer = 0;
        float start = 0, length = 0;  // seconds; the layer's release follows the length
        float frequency = 0;          // Hz, 0 for noise
        float pitchFactor = 1;        // transposition and drawn variation; moves the filters too
        float volume = 1;
        std::uint32_t seed = 1;  // the note's own noise
    };

    static constexpr std::size_t kMostFilters = 8, kMostPartials = 8;  // on one layer

    int sampleRate = 22050;
    float peak = 0.8f;    // the loudest sample, as a fraction of full scale
    std::string caption;  // the words shown for it to players who read captions; empty for none
    std::vector<Layer> layers;
    std::vector<Note> notes;

    float EndTime() const;
    std::size_t SampleCount() const;

    // Reads a recipe file, and the recipe it names as its base, if any. On a fault returns nothing and
    // writes the file, the path of the bad value and what is wrong into error.
    static std::optional<SoundRecipe> Read(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
