/*
 * Writes small recipes into the test's own folder and checks what the loader makes of them. Some
 * tests go through SoundClip::Load to see the error text or the finished samples; others stop at
 * SoundRecipe::Read and look at the list of notes, where length, pitch factor, volume and seed can
 * be compared directly. Between them they pin down the form of error messages, how a recipe builds
 * on a base, how length is worked out and how repeated layers vary.
 */
#include <gtest/gtest.h>
#include <cmath>

#include "RecipeFiles.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundRecipe.h"

using namespace engine;

using SoundRecipeTest = RecipeFiles;

// Some recipes have a second fault, an empty list of layers, beside the one expected. They fix the
// order of checking too: a bad seed, rate or unknown field at the top must be reported before the
// empty list.
TEST_F(SoundRecipeTest, BadRecipesNameTheFileThePathAndTheFault) {
    struct Case {
        const char* recipe;
        const char* path;   // where the fault is
        const char* fault;  // what the message says of it
    } cases[] = {
        {R"({ "layers": [{ "wave": "sinus", "pitch": 440, "length": 1 }] })", "layers[0].wave",
         "unknown oscillator"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": "long" }] })", "layers[0].length",
         "expected a number, found a string"},
        {R"({ "layers": [{ "pitch": 440, "length": 1 }] })", "layers[0].wave", "missing"},
        {R"({ "layers": [{ "wave": "sine", "length": 1 }] })", "layers[0].pitch", "missing"},
        {R"({ "seed": 4 })", "layers", "missing"},
        {R"({ "layers": [] })", "layers", "expected a list of layers"},
        {R"({ "seed": 1.5, "layers": [] })", "seed", "whole number"},
        {R"({ "rate": 1000000, "layers": [] })", "rate", "out of range"},
        {R"({ "loudness": 1, "layers": [] })", "loudness", "unknown field"},
        {R"({ "caption": 3, "layers": [{ "wave": "sine", "pitch": 440, "length": 1 }] })", "caption",
         "expected a text"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1, "envelope": { "atack": 0.1 } }] })",
         "layers[0].envelope.atack", "unknown field"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1, "envelope": { "sustain": 2 } }] })",
         "layers[0].envelope.sustain", "out of range"},
        {R"({ "layers": [{ "wave": "sine", "pitch": "H4", "length": 1 }] })", "layers[0].pitch",
         "unknown note"},
        {R"({ "layers": [{ "wave": "sine", "notes": "A4 C5:x" }] })", "layers[0].notes", "C5:x"},
        {R"({ "layers": [{ "wave": "sine", "notes": ["A4 C5", "E5 H4"] }] })", "layers[0].notes[1]", "H4"},
        {R"({ "layers": [{ "wave": "sine", "notes": ["A4", 5] }] })", "layers[0].notes[1]",
         "expected a text"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440 }] })", "layers[0]",
         "either \"length\" or \"notes\""},
        {R"({ "layers": [{ "wave": "noise", "pitch": 440, "length": 1 }] })", "layers[0].pitch", "no pitch"},
        {R"({ "layers": [{ "wave": "crackle", "length": 1, "partials": [[1, 1]] }] })", "layers[0].partials",
         "no pitch"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1, "partials": [[0, 1]] }] })",
         "layers[0].partials[0][0]", "out of range"},
        {R"({ "layers": [{ "wave": "saw", "pitch": 99, "length": 1, "sweep": [[0.5, 1], [0.2, 3]] }] })",
         "layers[0].sweep[1][0]", "time order"},
        {R"({ "layers": [{ "wave": "noise", "length": 1 },
             { "wave": "noise", "length": 1, "filter": [{ "type": "lowpass", "cutoff": 900 }, { "type": "comb", "cutoff": 9 }] }] })",
         "layers[1].filter[1].type", "unknown filter"},
        {R"({ "layers": [{ "wave": "noise", "length": 1, "filter": { "type": "lowpass", "cutoff": 900, "q": 3 } }] })",
         "layers[0].filter.q", "only a bandpass"},
        {R"({ "layers": [{ "wave": "noise", "length": 1, "filter": { "type": "bandpass" } }] })",
         "layers[0].filter.cutoff", "missing"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1, "repeat": { "count": 2.5 } }] })",
         "layers[0].repeat.count", "whole number"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 1, "density": 9 }] })",
         "layers[0].density", "only crackle"},
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "length": 500, "repeat": { "count": 3 } }] })",
         "layers", "longer than"},
        {R"({ "layers": [ { "wave": "sine", )", "", "not valid JSON"},
        {R"([1, 2])", "", "a recipe is a JSON object"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Each case overwrites the same bad.json, so the expected messages can all begin with one
        // file name.
        auto clip = SoundClip::Load(Write("bad", c.recipe), error);
        EXPECT_EQ(clip, nullptr) << c.recipe;
        std::string where = std::string("bad.json: ") + c.path;
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the message begins with the file and path. A longer path passes as well,
        // "layers[0]" where "layers" is expected, which is why the fault is looked for separately.
        EXPECT_EQ(error.rfind(where, 0), 0u)
            << "error: " << error << "\nexpected it to start with: " << where;
        EXPECT_NE(error.find(c.fault), std::string::npos) << "error: " << error << "\nexpected: " << c.fault;
    }
}

// A base is given by bare name and looked up in the folder of the recipe that names it. A missing
// base is reported under its own file name, but a base that is no plain name is the fault of the
// recipe holding it, so that message starts with variant.json.
TEST_F(SoundRecipeTest, BaseRecipesAreFoundBesideTheFileAndLoopsAndGapsReported) {
    Write("loop_a", R"({ "base": "loop_b" })");
    // These two name each other, and the variant enters the ring from outside: variant, loop_a,
    // loop_b, loop_a again. Noticing only a return to the first file would never end the search.
    Write("loop_b", R"({ "base": "loop_a" })");
    struct Case {
        const char* recipe;
        const char* fault;
    } cases[] = {
        {R"({ "base": "nowhere" })", "nowhere.json: cannot be read"},
        {R"({ "base": "../escape" })", "variant.json: base: expected the name of another recipe"},
        {R"({ "base": "loop_a" })", "in a loop"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SoundClip::Load(Write("variant", c.recipe), error), nullptr);
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::string error;
    // Path only builds the name and writes nothing, so this file does not exist. The whole message
    // is compared, which also shows that the folder is left out of it.
    EXPECT_EQ(SoundClip::Load(Path("none"), error), nullptr);
    EXPECT_EQ(error, "none.json: cannot be read");
}

TEST_F(SoundRecipeTest, LengthIsKnownFromTheRecipeAndMatchesTheSynthesizedSamples) {
    struct Case {
        const char* recipe;
        float seconds;
    } cases[] = {
        // start 0.25 + held 0.5 + release 0.25
        {R"({ "layers": [{ "wave": "sine", "pitch": 440, "start": 0.25, "length": 0.5, "envelope": { "release": 0.25 } }] })",
         1.0f},
        // at 120 beats a minute: 0.5 + 1 + 0.5 (rest) + 0.25, then the 0.1 release
        {R"({ "tempo": 120, "layers": [{ "wave": "triangle", "notes": "A4 B4:2 r C5+E5:0.5", "envelope": { "release": 0.1 } }] })",
         2.35f},
        // three passes 0.4 apart, the last one 0.1 long
        {R"({ "layers": [{ "wave": "noise", "length": 0.1, "envelope": { "release": 0 }, "repeat": { "count": 3, "every": 0.4 } }] })",
         0.9f},
        // with no "every" a pass follows the last one, its rest included; the sound ends with its last note
        {R"({ "tempo": 60, "layers": [{ "wave": "sine", "notes": "60:0.5 r:0.5", "envelope": { "release": 0 }, "repeat": { "count": 2 } }] })",
         1.5f},
        // the longest layer decides
        {R"({ "rate": 8000, "layers": [{ "wave": "sine", "pitch": 440, "length": 0.2 }, { "wave": "crackle", "start": 1, "length": 0.48 }] })",
         1.5f},
    };
    for (const auto& c : cases) {
        std::string error;
        auto clip = SoundClip::Load(Write("timed", c.recipe), error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->Name(), "timed");
        EXPECT_EQ(clip->Channels(), 1);
        // The length may be off by the time of one sample, as a clip holds a whole number of them:
        // 0.125 ms at a rate of 8000.
        EXPECT_NEAR(clip->Length(), c.seconds, 1.0f / clip->SampleRate()) << c.recipe;
        EXPECT_EQ(clip->Samples().size(),
                  static_cast<std::size_t>(std::lround(clip->Length() * clip->SampleRate())))
            << c.recipe;
    }
}

TEST_F(SoundRecipeTest, AVariantTakesItsBaseAndReplacesTheFieldsItGives) {
    Write("step", R"({ "seed": 1, "layers": [{ "wave": "noise", "length": 0.3 }] })");
    std::string error;
    // Read stops before any synthesis, so the merged recipe can be examined as notes.
    auto variant =
        SoundRecipe::Read(Write("step2", R"({ "base": "step", "seed": 2, "transpose": 12 })"), error);
    ASSERT_TRUE(variant) << error;
    ASSERT_EQ(variant->notes.size(), 1u);
    EXPECT_FLOAT_EQ(variant->notes[0].length, 0.3f);
    // Transposing by 12 semitones is one octave, a factor of 2. The length checked above comes
    // from the base, as the variant gives no layers.
    EXPECT_FLOAT_EQ(variant->notes[0].pitchFactor, 2.0f);
    // Write returns the path, so writing the same text again is a short way to read the base by
    // itself.
    auto base = SoundRecipe::Read(
        Write("step", R"({ "seed": 1, "layers": [{ "wave": "noise", "length": 0.3 }] })"), error);
    EXPECT_NE(base->notes[0].seed, variant->notes[0].seed);  // another seed, other noise
}

TEST_F(SoundRecipeTest, LayersRepeatedAlikeVaryTogether) {
    // The first two layers differ in wave and length but repeat alike; the third adds only a fade
    // to the same repeat.
    auto file = Write("group", R"({ "seed": 5, "layers": [
        { "wave": "sine", "pitch": 900, "length": 0.05, "repeat": { "count": 6, "every": 0.1, "jitter": 0.05, "pitch": 4, "volume": 0.5 } },
        { "wave": "noise", "length": 0.02, "repeat": { "count": 6, "every": 0.1, "jitter": 0.05, "pitch": 4, "volume": 0.5 } },
        { "wave": "noise", "length": 0.02, "repeat": { "count": 6, "every": 0.1, "jitter": 0.05, "pitch": 4, "volume": 0.5, "fade": 0.5 } }
    ] })");
    std::string error;
    auto recipe = SoundRecipe::Read(file, error);
    ASSERT_TRUE(recipe) << error;
    ASSERT_EQ(recipe->notes.size(), 18u);
    // Without this, a reader that ignored the variation would pass the comparisons below, since
    // notes that never vary also agree with each other.
    bool varied = false;
    for (int pass = 0; pass < 6; ++pass) {
        // Notes lie layer after layer, six passes each: 0 to 5 the tone, 6 to 11 the hiss, 12 to
        // 17 the fading hiss.
        const auto &tone = recipe->notes[pass], &hiss = recipe->notes[6 + pass],
                   &fading = recipe->notes[12 + pass];
        EXPECT_FLOAT_EQ(tone.start, hiss.start);
        EXPECT_FLOAT_EQ(tone.pitchFactor, hiss.pitchFactor);
        EXPECT_FLOAT_EQ(tone.volume, hiss.volume);
        // The fade multiplies once per pass on top of the shared variation: pass 3 has 0.5 * 0.5 *
        // 0.5 = 0.125 of the hiss's volume. So adding a fade must not change the values drawn for
        // the repeat.
        EXPECT_NEAR(fading.volume, hiss.volume * std::pow(0.5f, pass), 1e-6f);
        // Jitter only delays: pass 2 starts somewhere from 0.2 to 0.25, never before its place.
        // The delay does not add up from pass to pass.
        EXPECT_GE(tone.start, 0.1f * pass);
        EXPECT_LE(tone.start, 0.1f * pass + 0.05f);
        varied = varied || tone.pitchFactor != 1;
        EXPECT_NE(tone.seed, hiss.seed);  // each note's noise is its own
    }
    EXPECT_TRUE(varied);
    EXPECT_FLOAT_EQ(recipe->notes[0].start, 0);  // the first pass plays as written
    EXPECT_FLOAT_EQ(recipe->notes[0].pitchFactor, 1);
}
