/*
 * Turns a JSON recipe into layers and a flat list of timed notes, with a readable message for the
 * first fault found. Read first has ReadJson load the text and lay it over its bases, then a
 * RecipeReader checks the top fields and each layer, giving a Pattern of notes and a Repeat. Read
 * plays the pattern out once per pass, adding transposition, variation, fade and a noise seed to
 * each note. Checks return false on a fault and are chained with &&, so the later ones do not run.
 * The total length is checked last, when all the notes are known.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string_view>

namespace engine {
namespace {

using Json = nlohmann::json;
using Layer = SoundRecipe::Layer;
using Wave = SoundRecipe::Wave;

constexpr float kLongestSound = 600;  // seconds; anything longer is a typing slip
// Read starts at depth 0, so a recipe may stand on a chain of eight bases; a ninth is refused.
constexpr int kDeepestBase = 8;

// Builds the path shown in errors. The recipe itself has an empty path, so its fields appear as
// "tempo" and not ".tempo", while nested ones read "layers[0].envelope.attack".
std::string Child(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}
std::string Item(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// "a string ("loud")": what was found where something else was expected.
std::string Describe(const Json& value) {
    std::string text = value.dump();
    // Cuts to 37 characters plus three dots, so a whole list or object in the wrong place cannot
    // flood the message.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    const char* kind = value.is_number()    ? "a number"
                       : value.is_string()  ? "a string"
                       : value.is_boolean() ? "a boolean"
                       : value.is_array()   ? "a list"
                       : value.is_object()  ? "an object"
                                            : "null";
    return std::string(kind) + " (" + text + ")";
}

// Frequency of a midi note number, A4 = 69 = 440 Hz.
float MidiFrequency(float midi) {
    // Twelve semitones double the frequency: 81 gives 880 Hz and 57 gives 220 Hz.
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}

// "A4", "C#3", "Eb5", "60": a note name or a midi number; nothing when the text is neither.
std::optional<float> ParseNote(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (std::isdigit(static_cast<unsigned char>(text[0]))) {
        int midi = 0;
        for (char c : text) {
            // Checking midi before the next digit is added keeps long digit strings from
            // overflowing: the value never passes 1279, and the test after the loop refuses 128
            // and up.
            if (!std::isdigit(static_cast<unsigned char>(c)) || midi > 127) return std::nullopt;
            midi = midi * 10 + (c - '0');
        }
        return midi <= 127 ? std::optional<float>(static_cast<float>(midi)) : std::nullopt;
    }
    // Semitones above C, because octave numbers change at C and not at A.
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    std::size_t at = 1;
    // Sharps and flats may be stacked, so "Abb3" is A lowered by two. The first letter is read
    // apart from them, which is why "bb3" is B flat.
    for (; at < text.size() && (text[at] == '#' || text[at] == 'b'); ++at)
        semitone += text[at] == '#' ? 1 : -1;
    std::string_view octaveText = text.substr(at);
    bool negative = !octaveText.empty() && octaveText[0] == '-';
    if (negative) octaveText.remove_prefix(1);
    if (octaveText.size() != 1 || !std::isdigit(static_cast<unsigned char>(octaveText[0])))
        return std::nullopt;
    int octave = (octaveText[0] - '0') * (negative ? -1 : 1);
    // "A4" gives 12 * 5 + 9 = 69, "Eb5" gives 12 * 6 + 3 = 75 and "C-1" gives 0.
    return static_cast<float>(12 * (octave + 1) + semitone);
}

// One pass of a layer before repeats: its notes as offsets from the layer's start.
struct Pattern {
    struct Entry {
        float offset, length, frequency;
    };
    std::vector<Entry> entries;
    // Rests count in it too, so a pattern that ends in a rest repeats only after that rest.
    float length = 0;  // where a back-to-back repeat starts
};

// How a pattern is played again: count includes the first pass, and every stays empty when repeats
// follow back to back. jitter is the most seconds a repeat may come late, pitch the most semitones
// it may move either way, volume the largest share of loudness it may lose, and fade a factor
// applied once more on each pass.
struct Repeat {
    int count = 1;
    std::optional<float> every;
    float jitter = 0, pitch = 0, volume = 0, fade = 1;
};

// Draws in [0, 1] from the recipe's own generator, the same on every platform.
class Draws {
  public:
    explicit Draws(std::uint32_t seed) : generator_(seed) {}
    // mt19937 gives the same numbers everywhere; a standard distribution in place of this division
    // could differ from one library to the next.
    float Unit() { return static_cast<float>(generator_()) / static_cast<float>(std::mt19937::max()); }
    float Between(float a, float b) { return a + (b - a) * Unit(); }
    // The lowest bit is set, so a seed is never 0.
    std::uint32_t Seed() { return static_cast<std::uint32_t>(generator_()) | 1u; }

  private:
    std::mt19937 generator_;
};

// Reads the fields of a recipe, keeping the first fault it meets.
class RecipeReader {
  public:
    std::string error;

    // Returns false so that a check can report and give up in one statement. A later fault does
    // not replace the first.
    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = path + ": " + what;
        return false;
    }

    // The value is an object whose every field is one of known.
    bool Fields(const Json& value, const std::string& path, std::initializer_list<std::string_view> known) {
        if (!value.is_object()) return Fail(path, "expected an object, found " + Describe(value));
        // A misspelled field is refused here; without this it would be ignored and the default
        // used in silence. The message lists the known names.
        for (auto& [key, _] : value.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                std::string names;
                for (auto name : known) names += (names.empty() ? "" : ", ") + std::string(name);
                return Fail(Child(path, key), "unknown field (known here: " + names + ")");
            }
        return true;
    }

    // Leaves out untouched on a fault. The value is compared as a double, before narrowing to
    // float could round it.
    bool Number(const Json& value, const std::string& path, float min, float max, float& out) {
        if (!value.is_number()) return Fail(path, "expected a number, found " + Describe(value));
        double number = value.get<double>();
        if (!(number >= min && number <= max))
            return Fail(path, Describe(value) + " is out of range " + Range(min, max));
        out = static_cast<float>(number);
        return true;
    }
    // A field that may be left out, keeping out as it is.
    bool Number(const Json& object, const std::string& path, const char* key, float min, float max,
                float& out) {
        auto found = object.find(key);
        return found == object.end() || Number(*found, Child(path, key), min, max, out);
    }

    // Uses double for the limits and the result, because a seed may reach 4294967295, which a
    // float cannot hold exactly. A value written as 3.0 is not a whole number to the JSON library
    // and is refused.
    bool WholeNumber(const Json& object, const std::string& path, const char* key, double min, double max,
                     double& out) {
        auto found = object.find(key);
        if (found == object.end()) return true;
        if (!found->is_number_integer())
            return Fail(Child(path, key), "expected a whole number, found " + Describe(*found));
        double number = found->get<double>();
        if (number < min || number > max)
            return Fail(Child(path, key), Describe(*found) + " is out of range " + Range(min, max));
        out = number;
        return true;
    }

    // [[seconds, value], ...] with times that never go back.
    bool ReadContour(const Json& value, const std::string& path, float min, float max,
                     SoundRecipe::Contour& out) {
        if (!value.is_array() || value.empty())
            return Fail(path, "expected a list of [seconds, value] points, found " + Describe(value));
        for (std::size_t i = 0; i < value.size(); ++i) {
            const Json& point = value[i];
            std::string at = Item(path, i);
            if (!point.is_array() || point.size() != 2)
                return Fail(at, "expected a [seconds, value] point, found " + Describe(point));
            float time = 0, level = 0;
            if (!Number(point[0], Item(at, 0), 0, kLongestSound, time) ||
                !Number(point[1], Item(at, 1), min, max, level))
                return false;
            // Two points may share a time, which makes a jump; only going back is refused, since
            // At searches the points in order.
            if (!out.points.empty() && time < out.points.back().first)
                return Fail(Item(at, 0), "points must be in time order");
            out.points.emplace_back(time, level);
        }
        return true;
    }

    // Fills layer with the sound's shape, pattern with its notes, and repeat and start with their
    // placing. The oscillator is read first because it decides which other fields are allowed. On
    // a fault the outputs may be half filled, and Read throws them away.
    bool ReadLayer(const Json& value, const std::string& path, float tempo, Layer& layer, Pattern& pattern,
                   Repeat& repeat, float& start) {
        if (!Fields(value, path,
                    {"wave", "pitch", "length", "notes", "start", "volume", "envelope", "sweep", "vibrato",
                     "tremolo", "filter", "partials", "drive", "density", "repeat"}))
            return false;
        if (!ReadWave(value, path, layer.wave)) return false;
        bool pitched = layer.wave != Wave::Noise && layer.wave != Wave::Crackle;
        if (layer.wave == Wave::Crackle) layer.density = 40;

        bool hasNotes = value.contains("notes"), hasLength = value.contains("length");
        if (hasNotes == hasLength) return Fail(path, "give a layer either \"length\" or \"notes\"");
        if (value.contains("pitch") && (!pitched || hasNotes))
            return Fail(Child(path, "pitch"),
                        pitched ? "notes carry their own pitches"
                                : "noise and crackle have no pitch; shape them with filters");
        // A length makes a pattern of one entry at offset 0. The frequency stays 0 for noise and
        // crackle, here and in ReadNotes, so for them notes give only the rhythm.
        if (hasLength) {
            Pattern::Entry entry{0, 0, 0};
            if (!Number(value, path, "length", 0, kLongestSound, entry.length)) return false;
            if (pitched && !ReadPitch(value, path, entry.frequency)) return false;
            pattern.entries.push_back(entry);
            pattern.length = entry.length;
        } else if (!ReadNotes(value["notes"], Child(path, "notes"), 60 / tempo, pitched, pattern)) {
            return false;
        }

        if (!Number(value, path, "start", 0, kLongestSound, start) ||
            !Number(value, path, "volume", 0, 10, layer.volume) ||
            !Number(value, path, "drive", 0, 50, layer.drive))
            return false;
        if (value.contains("density")) {
            if (layer.wave != Wave::Crackle)
                return Fail(Child(path, "density"), "only crackle has a density");
            if (!Number(value, path, "density", 0, 20000, layer.density)) return false;
        }
        if (value.contains("envelope")) {
            const Json& envelope = value["envelope"];
            std::string at = Child(path, "envelope");
            if (!Fields(envelope, at, {"attack", "decay", "sustain", "release"}) ||
                !Number(envelope, at, "attack", 0, 60, layer.envelope.attack) ||
                !Number(envelope, at, "decay", 0, 60, layer.envelope.decay) ||
                !Number(envelope, at, "sustain", 0, 1, layer.envelope.sustain) ||
                !Number(envelope, at, "release", 0, 60, layer.envelope.release))
                return false;
        }
        if (value.contains("sweep")) {
            if (!pitched) return Fail(Child(path, "sweep"), "noise and crackle have no pitch to sweep");
            // Contour::At holds the first value before the first point, so [[0.5, 12]] alone would
            // stand at 12 from the beginning. With {0, 0} put in front it climbs from 0 to 12 in
            // half a second. A first point at time 0 is kept as written.
            if (!ReadContour(value["sweep"], Child(path, "sweep"), -96, 96, layer.sweep)) return false;
            // A sweep always sets out from the note's own pitch.
            if (layer.sweep.points.front().first > 0)
                layer.sweep.points.insert(layer.sweep.points.begin(), {0.0f, 0.0f});
        }
        if (!ReadWobble(value, path, "vibrato", 24, layer.vibratoRate, layer.vibratoDepth) ||
            !ReadWobble(value, path, "tremolo", 1, layer.tremoloRate, layer.tremoloDepth))
            return false;
        if (value.contains("filter") && !ReadFilters(value["filter"], Child(path, "filter"), layer.filters))
            return false;
        if (value.contains("partials")) {
            if (!pitched) return Fail(Child(path, "partials"), "noise and crackle have no pitch to multiply");
            if (!ReadPartials(value["partials"], Child(path, "partials"), layer.partials)) return false;
        }
        return !value.contains("repeat") || ReadRepeat(value["repeat"], Child(path, "repeat"), repeat);
    }

  private:
    static std::string Range(double min, double max) {
        std::ostringstream text;
        text << min << " to " << max;
        return text.str();
    }

    bool ReadWave(const Json& value, const std::string& path, Wave& wave) {
        static constexpr std::pair<std::string_view, Wave> kWaves[] = {
            {"sine", Wave::Sine},         {"square", Wave::Square}, {"saw", Wave::Saw},
            {"triangle", Wave::Triangle}, {"noise", Wave::Noise},   {"crackle", Wave::Crackle}};
        std::string at = Child(path, "wave");
        auto found = value.find("wave");
        if (found == value.end()) return Fail(at, "missing: every layer names its oscillator");
        if (!found->is_string())
            return Fail(at, "expected the name of an oscillator, found " + Describe(*found));
        for (auto& [name, kind] : kWaves)
            if (*found == name) {
                wave = kind;
                return true;
            }
        return Fail(
            at, "unknown oscillator " + found->dump() + " (sine, square, saw, triangle, noise or crackle)");
    }

    bool ReadPitch(const Json& layer, const std::string& path, float& frequency) {
        std::string at = Child(path, "pitch");
        auto found = layer.find("pitch");
        if (found == layer.end()) return Fail(at, "missing: a pitched layer with a length needs a pitch");
        // The JSON type decides the unit: the text "60" is midi note 60, about 261.6 Hz, while the
        // number 60 is 60 Hz.
        if (found->is_string()) {
            auto midi = ParseNote(found->get<std::string>());
            if (!midi)
                return Fail(at,
                            "unknown note " + found->dump() + " (a name such as \"A4\", \"C#3\" or \"Eb5\")");
            frequency = MidiFrequency(*midi);
            return true;
        }
        return Number(*found, at, 1, 20000, frequency);
    }

    // Space-separated notes, each "PITCH:BEATS" with the beats 1 when left out; a chord joins pitches
    // with '+' ("A3+C4+E4:2"); "r" is a rest. A list of such texts reads as one, bar after bar.
    bool ReadNotes(const Json& value, const std::string& path, float secondsPerBeat, bool pitched,
                   Pattern& pattern) {
        if (value.is_string())
            return ReadNoteText(value.get<std::string>(), path, secondsPerBeat, pitched, pattern);
        if (!value.is_array() || value.empty())
            return Fail(path, "expected notes as a text or a list of texts, found " + Describe(value));
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string())
                return Fail(Item(path, i), "expected a text of notes, found " + Describe(value[i]));
            if (!ReadNoteText(value[i].get<std::string>(), Item(path, i), secondsPerBeat, pitched, pattern))
                return false;
        }
        return true;
    }

    // Appends to pattern, so a list of texts carries on where the last one ended. At tempo 120,
    // with 0.5 seconds per beat, "A3+C4:2 r E4" puts A3 and C4 at 0 for 1 s, skips half a second
    // and puts E4 at 1.5, leaving the length at 2.
    bool ReadNoteText(const std::string& text, const std::string& path, float secondsPerBeat, bool pitched,
                      Pattern& pattern) {
        std::istringstream tokens(text);
        std::string token;
        while (tokens >> token) {
            std::string_view pitches = token, beatsText;
            if (auto colon = token.find(':'); colon != std::string::npos) {
                pitches = std::string_view(token).substr(0, colon);
                beatsText = std::string_view(token).substr(colon + 1);
            }
            float beats = 1;
            if (!beatsText.empty()) {
                std::string copy(beatsText);
                char* end = nullptr;
                beats = std::strtof(copy.c_str(), &end);
                // The parse must reach the end of the text, which refuses "2x". The comparison is
                // written so that NaN fails it as well.
                if (end != copy.c_str() + copy.size() || !(beats > 0 && beats <= 64))
                    return Fail(path,
                                "note \"" + token + "\": the beats after ':' must be a number from 0 to 64");
            }
            float length = beats * secondsPerBeat;
            if (pitches != "r") {
                std::size_t from = 0;
                // The <= gives a text ending in '+' one more round with an empty piece, and does
                // the same for a missing pitch such as ":2"; ParseNote refuses both. In "A4+C4"
                // from goes 0, 3, 6 and stops past the length of 5.
                while (from <= pitches.size()) {
                    std::size_t plus = std::min(pitches.find('+', from), pitches.size());
                    auto midi = ParseNote(pitches.substr(from, plus - from));
                    if (!midi)
                        return Fail(path, "unknown note \"" + token +
                                              "\" (a name such as A4, C#3, Eb5, a midi number, or r)");
                    // Notes of a chord share one offset, because the length grows only after the
                    // whole token.
                    pattern.entries.push_back(
                        {pattern.length, length, pitched ? MidiFrequency(*midi) : 0.0f});
                    from = plus + 1;
                }
            }
            pattern.length += length;
        }
        return true;
    }

    // {"rate": Hz, "depth": amount}: vibrato depth in semitones, tremolo depth as a fraction.
    bool ReadWobble(const Json& layer, const std::string& path, const char* key, float maxDepth, float& rate,
                    float& depth) {
        // Leaving the field out keeps the layer's rate and depth; maxDepth is 24 for vibrato and 1
        // for tremolo.
        auto found = layer.find(key);
        if (found == layer.end()) return true;
        std::string at = Child(path, key);
        return Fields(*found, at, {"rate", "depth"}) && Number(*found, at, "rate", 0, 200, rate) &&
               Number(*found, at, "depth", 0, maxDepth, depth);
    }

    bool ReadFilters(const Json& value, const std::string& path, std::vector<SoundRecipe::Filter>& filters) {
        if (value.is_object()) return ReadFilter(value, path, filters);
        if (!value.is_array())
            return Fail(path, "expected a filter or a list of filters, found " + Describe(value));
        if (value.size() > SoundRecipe::kMostFilters)
            return Fail(path,
                        "at most " + std::to_string(SoundRecipe::kMostFilters) + " filters on one layer");
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!ReadFilter(value[i], Item(path, i), filters)) return false;
        return true;
    }

    bool ReadFilter(const Json& value, const std::string& path, std::vector<SoundRecipe::Filter>& filters) {
        using Kind = SoundRecipe::Filter::Kind;
        if (!Fields(value, path, {"type", "cutoff", "q"})) return false;
        SoundRecipe::Filter filter;
        auto type = value.find("type");
        if (type == value.end()) return Fail(Child(path, "type"), "missing: lowpass, highpass or bandpass");
        if (*type == "lowpass")
            filter.kind = Kind::LowPass;
        else if (*type == "highpass")
            filter.kind = Kind::HighPass;
        else if (*type == "bandpass")
            filter.kind = Kind::BandPass;
        else
            return Fail(Child(path, "type"),
                        "unknown filter " + type->dump() + " (lowpass, highpass or bandpass)");

        std::string at = Child(path, "cutoff");
        auto cutoff = value.find("cutoff");
        if (cutoff == value.end()) return Fail(at, "missing: the filter's frequency in Hz");
        if (cutoff->is_array()) {
            if (!ReadContour(*cutoff, at, 10, 40000, filter.cutoffOctaves)) return false;
        } else {
            // A fixed cutoff becomes a contour of one point, whose value At returns at every time,
            // so fixed and moving cutoffs share one form.
            float hertz = 0;
            if (!Number(*cutoff, at, 10, 40000, hertz)) return false;
            filter.cutoffOctaves.points.emplace_back(0.0f, hertz);
        }
        // Kept in octaves, so a glide moves evenly by ear: halfway from 100 to 400 Hz is 200,
        // where hertz would give 250. The lower limit of 10 Hz keeps the logarithm defined.
        for (auto& point : filter.cutoffOctaves.points) point.second = std::log2(point.second);
        if (value.contains("q") && filter.kind != Kind::BandPass)
            return Fail(Child(path, "q"), "only a bandpass has a q");
        if (!Number(value, path, "q", 0.1f, 100, filter.q)) return false;
        filters.push_back(filter);
        return true;
    }

    bool ReadPartials(const Json& value, const std::string& path,
                      std::vector<SoundRecipe::Partial>& partials) {
        if (!value.is_array() || value.empty())
            return Fail(path, "expected a list of [ratio, gain] pairs, found " + Describe(value));
        if (value.size() > SoundRecipe::kMostPartials)
            return Fail(path,
                        "at most " + std::to_string(SoundRecipe::kMostPartials) + " partials on one layer");
        partials.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            std::string at = Item(path, i);
            const Json& pair = value[i];
            if (!pair.is_array() || pair.size() != 2)
                return Fail(at, "expected a [ratio, gain] pair, found " + Describe(pair));
            SoundRecipe::Partial partial;
            if (!Number(pair[0], Item(at, 0), 0.01f, 64, partial.ratio) ||
                !Number(pair[1], Item(at, 1), 0, 10, partial.gain))
                return false;
            partials.push_back(partial);
        }
        return true;
    }

    bool ReadRepeat(const Json& value, const std::string& path, Repeat& repeat) {
        if (!Fields(value, path, {"count", "every", "jitter", "pitch", "volume", "fade"})) return false;
        double count = 1;
        if (!WholeNumber(value, path, "count", 1, 1000, count)) return false;
        repeat.count = static_cast<int>(count);
        // Left out and 0 differ: without the field repeats follow at the pattern's length, with 0
        // they start together, apart from jitter.
        if (value.contains("every")) {
            float every = 0;
            if (!Number(value, path, "every", 0, 60, every)) return false;
            repeat.every = every;
        }
        return Number(value, path, "jitter", 0, 60, repeat.jitter) &&
               Number(value, path, "pitch", 0, 24, repeat.pitch) &&
               Number(value, path, "volume", 0, 1, repeat.volume) &&
               Number(value, path, "fade", 0, 1, repeat.fade);
    }
};

std::string FileName(const std::filesystem::path& file) {
    return file.filename().string();
}

// The recipe's JSON with the recipe it names as "base" underneath: fields given here replace the base's.
std::optional<Json> ReadJson(const std::filesystem::path& file, std::string& error, int depth) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = FileName(file) + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json document;
    try {
        document = Json::parse(text.str());
    } catch (const Json::parse_error& fault) {
        error = FileName(file) + ": not valid JSON: " + fault.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = FileName(file) + ": a recipe is a JSON object";
        return std::nullopt;
    }
    auto base = document.find("base");
    if (base == document.end()) return document;
    // The name comes without folder or extension, since both are added when the base is read
    // below.
    if (!base->is_string() || base->get<std::string>().empty() ||
        base->get<std::string>().find_first_of("/\\.") != std::string::npos) {
        error = FileName(file) + ": base: expected the name of another recipe, found " + Describe(*base);
        return std::nullopt;
    }
    // Counts levels rather than remembering files: two recipes naming each other are read in turn
    // until the limit. A longer chain without a loop ends with the same message.
    if (depth >= kDeepestBase) {
        error = FileName(file) + ": base: the recipes name each other as bases in a loop";
        return std::nullopt;
    }
    auto merged = ReadJson(file.parent_path() / (base->get<std::string>() + ".json"), error, depth + 1);
    if (!merged) return std::nullopt;
    // Left in, it would be carried into the merged recipe, where Read does not know the field.
    document.erase("base");
    // Objects merge field by field, a null removes a field and a list is replaced whole. A base
    // with tempo 90 and two layers, under a recipe giving one layer, results in tempo 90 and that
    // one layer.
    merged->merge_patch(document);
    return merged;
}

}  // namespace

// Holds the first value before the first point and the last one after the end, with straight lines
// between. For points (0, 0) and (2, 12), 0.5 s gives 3. The division cannot be by zero: reaching
// it means seconds is at least t0 and below t1. Where points share a time, the last of them counts
// once that time has passed.
float SoundRecipe::Contour::At(float seconds) const {
    if (points.empty()) return 0;
    if (seconds <= points.front().first) return points.front().second;
    for (std::size_t i = 1; i < points.size(); ++i) {
        auto [t1, v1] = points[i];
        if (seconds < t1) {
            auto [t0, v0] = points[i - 1];
            return v0 + (v1 - v0) * (seconds - t0) / (t1 - t0);
        }
    }
    return points.back().second;
}

// Includes each note's release, and looks at all the notes because a later one in the list may end
// earlier.
float SoundRecipe::EndTime() const {
    float end = 0;
    for (const Note& note : notes)
        end = std::max(end, note.start + note.length + layers[note.layer].envelope.release);
    return end;
}

// For a sound of length 0 the ceiling of -0.001 is 0, so the count does not go below zero.
std::size_t SoundRecipe::SampleCount() const {
    // A thousandth of a sample of slack keeps 0.9 s at 22050 Hz from rounding up to an extra sample.
    return static_cast<std::size_t>(std::ceil(static_cast<double>(EndTime()) * sampleRate - 1e-3));
}

std::optional<SoundRecipe> SoundRecipe::Read(const std::filesystem::path& file, std::string& error) {
    auto document = ReadJson(file, error, 0);
    if (!document) return std::nullopt;

    RecipeReader reader;
    SoundRecipe recipe;
    double rate = recipe.sampleRate, seed = 1;
    float tempo = 120, transpose = 0;
    bool ok =
        reader.Fields(*document, "", {"rate", "seed", "tempo", "transpose", "peak", "caption", "layers"}) &&
        reader.WholeNumber(*document, "", "rate", 8000, 96000, rate) &&
        reader.WholeNumber(*document, "", "seed", 0, 4294967295.0, seed) &&
        reader.Number(*document, "", "tempo", 20, 400, tempo) &&
        reader.Number(*document, "", "transpose", -48, 48, transpose) &&
        reader.Number(*document, "", "peak", 0.01f, 1, recipe.peak);
    if (auto caption = document->find("caption"); ok && caption != document->end()) {
        if (caption->is_string())
            recipe.caption = caption->get<std::string>();
        else
            ok = reader.Fail("caption", "expected a text, found " + Describe(*caption));
    }
    auto layers = document->find("layers");
    if (ok && (layers == document->end() || !layers->is_array() || layers->empty()))
        ok = reader.Fail("layers", layers == document->end()
                                       ? "missing: a recipe has a list of layers"
                                       : "expected a list of layers, found " + Describe(*layers));
    recipe.sampleRate = static_cast<int>(rate);

    // One generator runs through all layers in note order, so inserting a note changes the noise
    // seeds of those after it. Its seed differs from that of the variation draws, which keeps the
    // two sequences apart.
    Draws noiseSeeds(static_cast<std::uint32_t>(seed) ^ 0x9e3779b9u);
    float transposeFactor = std::exp2(transpose / 12);
    for (std::size_t i = 0; ok && i < layers->size(); ++i) {
        Layer layer;
        Pattern pattern;
        Repeat repeat;
        float start = 0;
        ok = reader.ReadLayer((*layers)[i], Item("layers", i), tempo, layer, pattern, repeat, start);
        if (!ok) break;
        int index = static_cast<int>(recipe.layers.size());
        recipe.layers.push_back(layer);
        // The first pass plays as written; the repeats after it draw their timing, pitch and volume. Each
        // layer draws them afresh from the recipe's seed, so layers repeated alike vary together, as
        // parts of one sound; the noise of every note is its own.
        Draws variation(static_cast<std::uint32_t>(seed));
        // fade is multiplied after each pass, so a factor of 0.5 gives 1, 0.5, 0.25 and so on.
        float every = repeat.every.value_or(pattern.length), fade = 1;
        for (int pass = 0; pass < repeat.count; ++pass, fade *= repeat.fade) {
            bool varied = pass > 0;
            float at =
                start + every * static_cast<float>(pass) + (varied ? variation.Between(0, repeat.jitter) : 0);
            // The draws come in a fixed order, timing, pitch, volume, and are made even when a
            // range is 0, so setting one range to 0 leaves the others' results as they were. With
            // pitch 2 the variation lies between about 0.89 and 1.12; with volume 0.2 a repeat
            // keeps 80 to 100 percent of the faded volume.
            float factor = transposeFactor *
                           (varied ? std::exp2(variation.Between(-repeat.pitch, repeat.pitch) / 12) : 1);
            float volume = fade * (varied ? 1 - variation.Between(0, repeat.volume) : 1);
            // The factor is stored beside the frequency as well: for noise and crackle the
            // frequency is 0, and multiplying it leaves no trace of the change.
            for (auto& entry : pattern.entries)
                recipe.notes.push_back({index, at + entry.offset, entry.length, entry.frequency * factor,
                                        factor, volume, noiseSeeds.Seed()});
        }
    }
    // Each number may be within its limits and the total still too long: 1000 passes 60 s apart
    // would run for over 16 hours.
    if (ok && recipe.EndTime() > kLongestSound)
        ok = reader.Fail("layers",
                         "the sound would last " + std::to_string(recipe.EndTime()) + " s, longer than the " +
                             std::to_string(static_cast<int>(kLongestSound)) + " s a recipe may make");
    if (!ok) {
        // The name is that of the recipe asked for, even when the faulty field came from a base.
        error = FileName(file) + ": " + reader.error;
        return std::nullopt;
    }
    return recipe;
}

}  // namespace engine
