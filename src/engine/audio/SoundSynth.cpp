/*
 * Turns a recipe's laid-out notes into 16-bit samples. Notes are rendered one after another and
 * added into a shared float buffer, so overlapping notes simply sum; the finished mix is then
 * scaled to the recipe's peak. Within a note the work goes in short blocks: pitch, filters and
 * level are set for the block, then its samples pass from wave or noise through drive and filters
 * to the level. Oscillator phases, filter memory and noise state belong to one note and carry over
 * from block to block.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

using Wave = SoundRecipe::Wave;
using Filter = SoundRecipe::Filter;

// Pitch, filter and tremolo settings move this often, in samples: smooth to the ear and cheap.
constexpr int kControlStep = 16;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Reads between neighbouring table entries. The phase must be at least 0 and below 1: the extra
// last entry makes index + 1 valid up to there, but not at 1 itself. Phase 0.25 lands on entry
// 1024, the crest.
float Sine(float phase) {
    constexpr int kSize = 4096;
    static const auto table = [] {
        std::array<float, kSize + 1> values{};
        for (int i = 0; i <= kSize; ++i)
            values[i] = static_cast<float>(std::sin(2 * std::numbers::pi * i / kSize));
        return values;
    }();
    float position = phase * kSize;
    int index = static_cast<int>(position);
    return table[index] + (table[index + 1] - table[index]) * (position - static_cast<float>(index));
}

// Rounds off the jump of a square or saw wave over one sample, which keeps high notes from whistling.
float Smoothing(float phase, float step) {
    // Just after the jump the correction climbs from -1 to 0, and just before it from 0 to 1. A
    // square at phase 0 thus gives 1 - 1 = 0, the middle of its jump.
    if (phase < step) {
        float t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        float t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Adds a stretch of one wave at phase 0 to 1, moving on by step each sample.
template <Wave kWave>
void AddWave(float* samples, std::size_t count, float gain, float& phase, float step) {
    for (std::size_t i = 0; i < count; ++i) {
        float x;
        if constexpr (kWave == Wave::Sine) {
            x = Sine(phase);
        } else if constexpr (kWave == Wave::Square) {
            // The square also falls at phase 0.5. Shifting by half a cycle brings that edge to 0,
            // and the correction is subtracted because the jump goes down.
            float half = phase < 0.5f ? phase + 0.5f : phase - 0.5f;
            x = (phase < 0.5f ? 1.0f : -1.0f) + Smoothing(phase, step) - Smoothing(half, step);
        } else if constexpr (kWave == Wave::Saw) {
            x = 2 * phase - 1 - Smoothing(phase, step);
        } else {
            // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it needs no
            // smoothing.
            x = 1 - 4 * std::abs(phase - 0.5f);
        }
        samples[i] += gain * x;
        phase += step;
        // One subtraction is enough because RenderNote passes steps below 0.5; it keeps the phase
        // in the range Sine needs.
        if (phase >= 1) phase -= 1;
    }
}

// Picks the wave once per stretch, so the sample loop has no branch on it. Noise and Crackle would
// land in the triangle case, but RenderNote handles them before calling here.
void AddWave(Wave wave, float* samples, std::size_t count, float gain, float& phase, float step) {
    switch (wave) {
        case Wave::Sine:
            return AddWave<Wave::Sine>(samples, count, gain, phase, step);
        case Wave::Square:
            return AddWave<Wave::Square>(samples, count, gain, phase, step);
        case Wave::Saw:
            return AddWave<Wave::Saw>(samples, count, gain, phase, step);
        default:
            return AddWave<Wave::Triangle>(samples, count, gain, phase, step);
    }
}

class Noise {
  public:
    // A zero state would stay zero through the shifts and xors below, giving silence, so seed 0
    // becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {  // -1 to 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(static_cast<std::int32_t>(state_)) / 2147483648.0f;
    }

  private:
    std::uint32_t state_;
};

class FilterState {
  public:
    // Changes the coefficients and leaves the filter's memory alone, so a moving cutoff can be
    // retuned in the middle of a note without a break in the sound.
    void Tune(const Filter& filter, float hertz, float rate) {
        // The upper limit keeps the tangent below away from half the sample rate, where it shoots
        // up; at 22050 Hz the limit is 9922.5 Hz.
        hertz = std::clamp(hertz, 10.0f, 0.45f * rate);
        if (filter.kind != Filter::Kind::BandPass) {
            // The share of the remaining distance to the input covered per sample: 1000 Hz at a
            // rate of 22050 gives about 0.25.
            onePole_ = 1 - std::exp(-kTwoPi * hertz / rate);
            return;
        }
        float g = std::tan(std::numbers::pi_v<float> * hertz / rate);
        damping_ = 1 / filter.q;
        a1_ = 1 / (1 + g * (g + damping_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    float Process(Filter::Kind kind, float x) {
        // A filter left ringing into silence would fall into the tiny numbers that processors crawl
        // through; it stops there instead.
        if (kind != Filter::Kind::BandPass) {
            low_ += onePole_ * (x - low_);
            if (std::abs(low_) < kTiny) low_ = 0;
            return kind == Filter::Kind::LowPass ? low_ : x - low_;
        }
        // A state-variable filter; its band output scaled to pass the centre frequency at full level.
        float v3 = x - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        if (std::abs(ic1_) < kTiny) ic1_ = 0;
        if (std::abs(ic2_) < kTiny) ic2_ = 0;
        return damping_ * v1;
    }

  private:
    static constexpr float kTiny = 1e-20f;
    float onePole_ = 1, low_ = 0;
    float damping_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// The level while the note is held. An attack or decay of 0 fails its comparison, so neither
// division sees a zero.
float HeldLevel(const SoundRecipe::Envelope& envelope, float t) {
    if (t < envelope.attack) return t / envelope.attack;
    t -= envelope.attack;
    if (t < envelope.decay) {
        // Squaring makes the fall quick at first and gentle at the end: halfway to a sustain of
        // 0.5 the level is 0.5 + 0.5 * 0.25 = 0.625.
        float left = 1 - t / envelope.decay;
        return envelope.sustain + (1 - envelope.sustain) * left * left;
    }
    return envelope.sustain;
}

// The release starts from the level reached at the note's end, so a note let go during its attack
// fades from there without a jump. Halfway through the release a quarter of that level is left.
float Level(const SoundRecipe::Envelope& envelope, float length, float levelAtRelease, float t) {
    if (t < length) return HeldLevel(envelope, t);
    float left = envelope.release > 0 ? 1 - (t - length) / envelope.release : 0;
    return left > 0 ? levelAtRelease * left * left : 0;
}

void RenderNote(const SoundRecipe::Layer& layer, const SoundRecipe::Note& note, float rate,
                std::vector<float>& mix) {
    const auto& envelope = layer.envelope;
    std::size_t first = static_cast<std::size_t>(std::lround(note.start * rate));
    // Also protects the unsigned subtraction below, which would wrap around for a start past the
    // end of the mix.
    if (first >= mix.size()) return;
    // A note that has decayed to nothing while held is silent from there on.
    float attackAndDecay = envelope.attack + envelope.decay;
    float audible = envelope.sustain == 0 && note.length >= attackAndDecay ? attackAndDecay
                                                                           : note.length + envelope.release;
    std::size_t count = std::min(static_cast<std::size_t>(std::ceil(audible * rate)), mix.size() - first);
    float* out = mix.data() + first;
    float levelAtRelease = HeldLevel(envelope, note.length);
    float clickChance = layer.density / rate;
    bool pitched = layer.wave != Wave::Noise && layer.wave != Wave::Crackle;

    // These arrays have fixed sizes while the loops run to the layer's own counts, so a layer must
    // not hold more than kMostFilters filters or kMostPartials partials.
    std::array<FilterState, SoundRecipe::kMostFilters> filterStates{};
    std::size_t filterCount = layer.filters.size();
    std::array<float, SoundRecipe::kMostPartials> phases{}, steps{};
    std::size_t partialCount = layer.partials.size();
    Noise noise(note.seed);
    auto levelAt = [&](float t) {
        // Swings between full level and 1 - tremoloDepth, starting at full: a depth of 0.4 dips to
        // 0.6.
        float tremolo = 1 - layer.tremoloDepth * (0.5f - 0.5f * std::cos(kTwoPi * layer.tremoloRate * t));
        return Level(envelope, note.length, levelAtRelease, t) * tremolo * note.volume * layer.volume;
    };

    for (std::size_t block = 0; block < count; block += kControlStep) {
        float t = static_cast<float>(block) / rate,
              blockEnd = static_cast<float>(block + kControlStep) / rate;
        float semitones = layer.sweep.At(t) + layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t);
        // Cycles per sample; 12 semitones double it. The note's pitchFactor is not applied here,
        // it enters through the filter cutoffs below.
        float step = note.frequency * std::exp2(semitones / 12) / rate;
        // Partials above what the rate can carry would fold back as whistles; they are left out.
        for (std::size_t p = 0; p < partialCount; ++p) {
            float partialStep = step * layer.partials[p].ratio;
            // A step of 0.5 is half the sample rate. A partial set to 0 is skipped below with its
            // phase kept, so it resumes from there if the pitch drops again.
            steps[p] = partialStep < 0.5f ? partialStep : 0;
        }
        for (std::size_t f = 0; f < filterCount; ++f)
            if (block == 0 || layer.filters[f].cutoffOctaves.Moves())
                filterStates[f].Tune(layer.filters[f],
                                     std::exp2(layer.filters[f].cutoffOctaves.At(t)) * note.pitchFactor,
                                     rate);
        // The level, tremolo included, moves in a straight line across the block.
        float level = levelAt(t), levelStep = (levelAt(blockEnd) - level) / kControlStep;

        // The block goes through each stage in turn, a tight loop each.
        std::size_t blockCount = std::min<std::size_t>(kControlStep, count - block);
        // Must start at zero: partials are added into it, and crackle writes nothing between
        // clicks.
        std::array<float, kControlStep> x{};
        if (pitched) {
            for (std::size_t p = 0; p < partialCount; ++p)
                if (steps[p] > 0)
                    AddWave(layer.wave, x.data(), blockCount, layer.partials[p].gain, phases[p], steps[p]);
        } else if (layer.wave == Wave::Noise) {
            for (std::size_t i = 0; i < blockCount; ++i) x[i] = noise.Next();
        } else {
            for (std::size_t i = 0; i < blockCount; ++i)
                if (0.5f * (noise.Next() + 1) < clickChance) x[i] = noise.Next();  // a crackle's click
        }
        if (layer.drive > 0) {
            // Keeps an input of 1 at 1 after clipping. With no drive this would divide by zero,
            // hence the test above.
            float normal = 1 / std::tanh(layer.drive);
            for (std::size_t i = 0; i < blockCount; ++i) x[i] = std::tanh(layer.drive * x[i]) * normal;
        }
        for (std::size_t f = 0; f < filterCount; ++f) {
            auto kind = layer.filters[f].kind;
            for (std::size_t i = 0; i < blockCount; ++i) x[i] = filterStates[f].Process(kind, x[i]);
        }
        // The level comes last, so the amount of clipping does not change as the note fades.
        for (std::size_t i = 0; i < blockCount; ++i, level += levelStep) out[block + i] += x[i] * level;
    }
}

}  // namespace

std::vector<std::int16_t> SoundSynth::Render(const SoundRecipe& recipe) {
    std::vector<float> mix(recipe.SampleCount(), 0.0f);
    float rate = static_cast<float>(recipe.sampleRate);
    for (const auto& note : recipe.notes) RenderNote(recipe.layers[note.layer], note, rate, mix);

    float loudest = 0;
    for (float x : mix) loudest = std::max(loudest, std::abs(x));
    // A silent mix gets scale 0 and stays silent instead of dividing by zero. With a peak of 0.8
    // and a loudest sample of 2, that sample becomes 26214. A peak above 1 would not fit the
    // 16-bit range.
    float scale = loudest > 0 ? recipe.peak * 32767.0f / loudest : 0.0f;
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        float x = mix[i] * scale;
        samples[i] = static_cast<std::int16_t>(x + (x < 0 ? -0.5f : 0.5f));  // rounded to the nearest
    }
    return samples;
}

}  // namespace engine
