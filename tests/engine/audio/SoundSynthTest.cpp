/*
 * Turns short JSON sound recipes into clips and checks what can be measured in their 16-bit
 * samples: pitch, loudness, envelope and the effect of the seed. The fixture tests send each
 * recipe through Make, which writes it to a file and loads that file, and then measure stretches
 * of the clip with Frequency and Rms. Both take times in seconds and turn them into sample indices
 * with the clip's own rate, which suits clips of one channel. The last test skips recipes and
 * builds clips straight from samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "RecipeFiles.h"
#include "engine/audio/SoundClip.h"

using namespace engine;

namespace {

// Upward zero crossings per second between two times: the frequency of a plain tone.
float Frequency(const SoundClip& clip, float from, float to) {
    const auto& s = clip.Samples();
    // The end is used as given, so the window must lie inside the clip.
    std::size_t a = static_cast<std::size_t>(from * clip.SampleRate()),
                b = static_cast<std::size_t>(to * clip.SampleRate());
    int crossings = 0;
    // A negative sample followed by one at or above zero counts once for each cycle: 440 Hz over
    // 0.8 s gives about 352 crossings, and 352 / 0.8 is 440 again. Starting at a + 1 keeps s[i -
    // 1] inside the window.
    for (std::size_t i = a + 1; i < b; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
    return static_cast<float>(crossings) / (to - from);
}

float Rms(const SoundClip& clip, float from, float to) {
    const auto& s = clip.Samples();
    std::size_t a = static_cast<std::size_t>(from * clip.SampleRate());
    // Cutting the end to the clip's size lets a window run past the last sample; an empty window
    // then gives 0 below instead of a division by zero.
    std::size_t b = std::min(s.size(), static_cast<std::size_t>(to * clip.SampleRate()));
    double energy = 0;
    for (std::size_t i = a; i < b; ++i) energy += double(s[i]) * s[i];
    return b > a ? static_cast<float>(std::sqrt(energy / double(b - a))) : 0.0f;
}

}  // namespace

class SoundSynthTest : public RecipeFiles {
  protected:
    std::shared_ptr<SoundClip> Make(const std::string& recipe) {
        std::string error;
        auto clip = SoundClip::Load(Write("made", recipe), error);
        // EXPECT records the failure with the loader's error but does not stop, so a null clip
        // still reaches the caller.
        EXPECT_NE(clip, nullptr) << error;
        return clip;
    }
};

TEST_F(SoundSynthTest, PitchesSoundAtTheirFrequencies) {
    // Pitches come as hertz, as note names and as the note number 69. A3 is 220 Hz and a transpose
    // of 12 semitones doubles it to 440; C-1 lies 69 semitones below A4, and 440 / 2^(69/12) is
    // 8.18.
    struct Case {
        const char* recipe;
        float hertz;
    } cases[] = {
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1 }] })", 440},
        {R"({ "layers": [{ "wave": "sine", "pitch": "A4", "length": 1 }] })", 440},
        {R"({ "layers": [{ "wave": "sine", "pitch": "C#5", "length": 1 }] })", 554.37f},
        {R"({ "layers": [{ "wave": "sine", "pitch": "Eb4", "length": 1 }] })", 311.13f},
        {R"({ "tempo": 60, "layers": [{ "wave": "triangle", "notes": "69" }] })", 440},
        {R"({ "tempo": 60, "transpose": 12, "layers": [{ "wave": "saw", "notes": "A3" }] })", 440},
        {R"({ "tempo": 60, "layers": [{ "wave": "square", "notes": "C-1:1" }] })", 8.18f},
        {R"({ "rate": 44100, "layers": [{ "wave": "sine", "pitch": 3000, "length": 1 }] })", 3000},
    };
    for (const auto& c : cases) {
        auto clip = Make(c.recipe);
        ASSERT_NE(clip, nullptr);
        // The extra 2 Hz is for low notes: whole crossings counted over 0.8 s move in steps of
        // 1.25 Hz, while 1% of 8.18 Hz is only 0.08.
        EXPECT_NEAR(Frequency(*clip, 0.1f, 0.9f), c.hertz, c.hertz * 0.01f + 2) << c.recipe;
    }
}

TEST_F(SoundSynthTest, TheLoudestSampleSitsAtThePeakAndNothingClips) {
    // Three loud layers on top of each other would clip if they were simply added.
    auto clip = Make(R"({ "peak": 0.5, "layers": [
        { "wave": "square", "pitch": 100, "length": 0.5, "volume": 4 },
        { "wave": "saw", "pitch": 150, "length": 0.5, "volume": 4 },
        { "wave": "noise", "length": 0.5, "volume": 4 } ] })");
    ASSERT_NE(clip, nullptr);
    int loudest = 0;
    for (auto s : clip->Samples()) loudest = std::max(loudest, std::abs(int(s)));
    // Half of 32767 is 16383.5, so the loudest sample may be 16383 or 16384 despite the layer
    // volumes of 4.
    EXPECT_NEAR(loudest, 0.5 * 32767, 1);
}

TEST_F(SoundSynthTest, SweepsGlideThePitchAndFiltersShapeTheNoise) {
    auto sweep = Make(
        R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1, "sweep": [[0.2, 0], [0.8, 12]] }] })");
    // Both windows lie where the sweep is flat, before its first point and after its last. Over
    // 0.2 s one crossing is worth 5 Hz, so a bound of 10 allows two of them.
    EXPECT_NEAR(Frequency(*sweep, 0.0f, 0.2f), 440, 10);
    EXPECT_NEAR(Frequency(*sweep, 0.8f, 1.0f), 880, 15);

    // Noise through a low, a high and a narrow band-pass filter: crossings follow where the energy is.
    auto low = Make(
        R"({ "layers": [{ "wave": "noise", "length": 1, "filter": [{ "type": "lowpass", "cutoff": 300 }, { "type": "lowpass", "cutoff": 300 }] }] })");
    auto high = Make(
        R"({ "layers": [{ "wave": "noise", "length": 1, "filter": { "type": "highpass", "cutoff": 6000 } }] })");
    auto band = Make(
        R"({ "layers": [{ "wave": "noise", "length": 1, "filter": { "type": "bandpass", "cutoff": 1000, "q": 20 } }] })");
    float lowRate = Frequency(*low, 0.1f, 0.9f), highRate = Frequency(*high, 0.1f, 0.9f);
    EXPECT_LT(lowRate, 600);
    EXPECT_GT(highRate, 3000);
    EXPECT_NEAR(Frequency(*band, 0.1f, 0.9f), 1000, 100);

    // A filter that sweeps moves the band with it; transposing moves it too.
    auto moving = Make(
        R"({ "layers": [{ "wave": "noise", "length": 1, "filter": { "type": "bandpass", "cutoff": [[0, 500], [1, 2000]], "q": 20 } }] })");
    // On a straight line from 500 to 2000 Hz the cutoff is 650 at 0.1 s, the middle of this
    // window, and 1850 at 0.9 s, the middle of the next.
    EXPECT_NEAR(Frequency(*moving, 0.0f, 0.2f), 650, 120);
    EXPECT_NEAR(Frequency(*moving, 0.8f, 1.0f), 1800, 250);
    auto transposed = Make(
        R"({ "transpose": 12, "layers": [{ "wave": "noise", "length": 1, "filter": { "type": "bandpass", "cutoff": 1000, "q": 20 } }] })");
    EXPECT_NEAR(Frequency(*transposed, 0.1f, 0.9f), 2000, 200);
}

TEST_F(SoundSynthTest, TheEnvelopeShapesTheLevelOfEachNote) {
    auto clip = Make(R"({ "layers": [{ "wave": "sine", "pitch": 1000, "start": 0.2, "length": 0.6,
        "envelope": { "attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2 } }] })");
    // The attack runs from 0.2 to 0.3 s, so this window straddles its top. The levels below are
    // taken as ratios to it, which keeps them independent of the clip's overall loudness.
    float top = Rms(*clip, 0.295f, 0.305f);
    EXPECT_GT(top, 1000);
    EXPECT_EQ(Rms(*clip, 0.0f, 0.2f), 0);                        // not started
    EXPECT_NEAR(Rms(*clip, 0.245f, 0.255f) / top, 0.5f, 0.06f);  // halfway up the attack
    EXPECT_NEAR(Rms(*clip, 0.45f, 0.75f) / top, 0.5f, 0.03f);    // sustained
    EXPECT_LT(Rms(*clip, 0.98f, 1.0f) / top, 0.01f);             // released
}

TEST_F(SoundSynthTest, TremoloAndCrackleAndSeedsBehave) {
    auto trembling = Make(
        R"({ "layers": [{ "wave": "sine", "pitch": 2000, "length": 1, "tremolo": { "rate": 5, "depth": 0.8 } }] })");
    // At 5 Hz the level is full at 0, 0.2, 0.4 s and lowest between.
    EXPECT_LT(Rms(*trembling, 0.29f, 0.31f), 0.35f * Rms(*trembling, 0.39f, 0.41f));

    auto crackle = Make(
        R"({ "rate": 22050, "layers": [{ "wave": "crackle", "length": 2, "density": 100, "envelope": { "attack": 0, "release": 0 } }] })");
    auto clicks =
        std::count_if(crackle->Samples().begin(), crackle->Samples().end(), [](auto s) { return s != 0; });
    // Counting nonzero samples counts clicks only while each click is one sample long. A density
    // of 100 over 2 s gives about 200, and the wide bound allows for their random number.
    EXPECT_NEAR(clicks, 200, 50);

    const char* noise = R"({ "seed": %d, "layers": [{ "wave": "noise", "length": 0.1 }] })";
    char first[200], second[200];
    std::snprintf(first, sizeof first, noise, 1);
    std::snprintf(second, sizeof second, noise, 2);
    // Plain auto copies the samples, so they outlive the temporary clips that Make returns here.
    auto a = Make(first)->Samples(), again = Make(first)->Samples(), other = Make(second)->Samples();
    EXPECT_EQ(a, again);
    EXPECT_NE(a, other);
}

TEST(SoundClip, FromSamplesKeepsThemAndCountsWholeFrames) {
    auto mono = SoundClip::FromSamples("tone", 8000, std::vector<std::int16_t>(4000, 7));
    EXPECT_EQ(mono->Name(), "tone");
    EXPECT_FLOAT_EQ(mono->Length(), 0.5f);
    EXPECT_EQ(mono->Samples(), std::vector<std::int16_t>(4000, 7));
    // 201 samples in two channels make 100 whole frames and one sample over. The odd one is
    // dropped, leaving 200, and 100 frames at 100 per second last 1 s.
    auto stereo = SoundClip::FromSamples("pair", 100, std::vector<std::int16_t>(201, 1), 2);
    EXPECT_EQ(stereo->Channels(), 2);
    EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);
    EXPECT_EQ(stereo->Samples().size(), 200u);
}
