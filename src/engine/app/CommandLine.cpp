/*
 * Turns the program's arguments into a GameOptions, or into one sentence saying what is wrong with
 * them. Parse walks the arguments once, splits a value off at "=", sets plain switches through a
 * table and sends the other options down a chain of comparisons, where small parsers check the
 * numbers. It stops at the first error, so the options are complete only when it returns true.
 * Usage builds the help text separately, and its list has to be kept in step with the options by
 * hand.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/scene/FieldTraits.h"

namespace engine {
namespace {
// The error text of --fps spells this limit out, as that of --window-size does with the sides
// below; change them together.
constexpr float kMaxFps = 1000;
// Wide enough for a phone held upright, small enough for any texture a driver accepts.
constexpr int kMinWindowSide = 64, kMaxWindowSide = 8192;

// Pairs a switch with the bool it sets. The member pointer lets one lookup serve every row, so a
// new switch needs a row and a field but no branch in Parse.
struct Flag {
    const char* name;
    bool GameOptions::*member;
};
constexpr Flag kFlags[] = {
    {"--headless", &GameOptions::headless}, {"--check-assets", &GameOptions::checkAssets},
    {"--help", &GameOptions::help},         {"--version", &GameOptions::version},
    {"--autoplay", &GameOptions::autoplay}, {"--bot-stare", &GameOptions::botStare},
};

// A number of seconds, above 0 (or 0 too, when `zeroAllowed`).
bool ParseSeconds(const std::string& text, bool zeroAllowed, float& seconds) {
    // The finite test refuses infinity, which would otherwise pass as a number above 0.
    return field_text::ParseFloat(text, seconds) && std::isfinite(seconds) &&
           (seconds > 0 || (zeroAllowed && seconds == 0));
}

// Takes digits only, and all of the text: "12x" fails because parsing stops before its end, "-1"
// because the type is unsigned, and 4294967296 because it overflows 32 bits.
bool ParseWholeNumber(const std::string& text, std::uint32_t& seed) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "1280x720" (an upper-case X too), each side within the limits.
bool ParseWindowSize(const std::string& text, std::pair<int, int>& size) {
    const char* end = text.data() + text.size();
    auto [afterWidth, ec] = std::from_chars(text.data(), end, size.first);
    // The end has to be tested before the character is read: for "1280" the width uses up the
    // whole text and nothing is left to look at.
    if (ec != std::errc() || afterWidth == end || (*afterWidth != 'x' && *afterWidth != 'X')) return false;
    // In "1280x720" parsing resumes after the x and must reach the end of the text. "1280x" leaves
    // an empty range, which from_chars reports as an error. A negative side does parse, and the
    // range check refuses it.
    auto [afterHeight, ec2] = std::from_chars(afterWidth + 1, end, size.second);
    auto within = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    return ec2 == std::errc() && afterHeight == end && within(size.first) && within(size.second);
}
}  // namespace

std::string CommandLine::Usage(std::span<const std::string> scenes) {
    std::string sceneList;
    // The separator goes before each name but the first, so two scenes A and B give "A, B". An
    // empty list stays empty, which selects the "none found" wording at the end.
    for (const std::string& scene : scenes) sceneList += (sceneList.empty() ? "" : ", ") + scene;
    return std::string(
               "Usage: tocadiscos [options]\n"
               "  --headless        no window and no sound device; frames of a fixed length, at the frame "
               "rate\n"
               "                    (as fast as they go when a script drives the game)\n"
               "  --scene NAME      start in scene NAME (the menu is entered first, as in a real game)\n"
               "  --seed N          fix the shared random generator (0 to 4294967295)\n"
               "  --data-dir DIR    keep stored settings and last-run.log in DIR\n"
               "  --script FILE     run the driver commands of FILE (- reads standard input)\n"
               "  --fps N           frames of 1/N seconds (headless default: 60)\n"
               "  --window-size WxH the window's size in pixels, also the headless screen (default "
               "1280x720)\n"
               "  --check-assets    build every scene and template, list their faults, and exit\n"
               "  --ad-unit ID      the advertisement unit (else $TOCADISCOS_AD_UNIT)\n"
               "  --assets DIR      the assets folder (else $TOCADISCOS_ASSETS, else next to the program)\n"
               "  --autoplay        the bot plays (the level of --scene, else from the menu) and says how it "
               "went\n"
               "  --difficulty D    the bot's difficulty: Facil, Normal (default) or Dificil\n"
               "  --bot-stare       the bot keeps looking at monsters, as a careless player does\n"
               "  --bot-reaction S  seconds the bot takes to answer a monster (default 0.4)\n"
               "  --bot-limit S     seconds of play after which the bot gives up a game (default 900)\n"
               "  --bot-games N     games the bot plays before the run ends (default 1; 0: no end)\n"
               "  --help            show this text\n"
               "  --version         show the version\n") +
           "\nScenes that --scene takes: " +
           (sceneList.empty() ? "none found in the assets folder" : sceneList) + ".\n";
}

bool CommandLine::Parse(int argc, const char* const* argv, GameOptions& options, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, options, error);
}

bool CommandLine::Parse(std::span<const std::string> args, GameOptions& options, std::string& error) {
    // Whatever the caller had in options is dropped, so options that are not given keep their
    // defaults. When an option with a value is repeated, the later one wins.
    options = GameOptions{};
    bool adUnitGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool hasValue = false;
        // Only the first "=" splits, so "--data-dir=a=b" gives the value "a=b". Arguments without
        // the leading dashes are left whole.
        if (auto equals = option.find('='); option.starts_with("--") && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option.resize(equals);
            hasValue = true;
        }
        // The value of an option: the text after "=", else the next argument unless that is an option.
        auto take = [&](const char* what) {
            // Refusing only a leading "--" lets a single "-" through as the script name for
            // standard input. A value that itself begins with "--" has to be written after "=".
            // Moving i on keeps the loop from reading the value again as an option.
            if (!hasValue && i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                value = args[++i];
                hasValue = true;
            }
            // An empty value counts as none: "--scene=" gives "--scene needs a scene name".
            if (!hasValue || value.empty()) error = option + " needs " + what;
            return hasValue && !value.empty();
        };

        if (auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                     [&](const Flag& f) { return option == f.name; });
            flag != std::end(kFlags)) {
            // The comma expression stores the message and then returns false; the branches below
            // report their errors in the same way. So "--headless=1" is refused rather than read
            // as true.
            if (hasValue) return error = option + " takes no value", false;
            options.*(flag->member) = true;
        } else if (option == "--scene") {
            if (!take("a scene name")) return false;
            options.scene = value;
        } else if (option == "--seed") {
            if (!take("a number")) return false;
            std::uint32_t seed = 0;
            if (!ParseWholeNumber(value, seed))
                return error = "--seed needs a whole number from 0 to 4294967295, not \"" + value + "\"",
                       false;
            options.seed = seed;
        } else if (option == "--data-dir") {
            if (!take("a folder")) return false;
            options.dataDir = value;
        } else if (option == "--script") {
            if (!take("a file (or - for standard input)")) return false;
            options.script = value;
        } else if (option == "--fps") {
            if (!take("a number of frames per second")) return false;
            float fps = 0;
            // Written as !(fps > 0) so that NaN, for which every comparison is false, is refused
            // too. Infinity fails the upper limit.
            if (!field_text::ParseFloat(value, fps) || !(fps > 0) || fps > kMaxFps)
                return error = "--fps needs a number of frames per second above 0 and up to 1000, not \"" +
                               value + "\"",
                       false;
            options.fps = fps;
        } else if (option == "--window-size") {
            if (!take("a size such as 1280x720")) return false;
            std::pair<int, int> size;
            if (!ParseWindowSize(value, size))
                return error =
                           "--window-size needs a width and height in pixels from 64 to 8192, such as "
                           "1280x720, not \"" +
                           value + "\"",
                       false;
            options.windowSize = size;
        } else if (option == "--ad-unit") {
            if (!take("an ad unit id")) return false;
            options.adUnit = value;
            adUnitGiven = true;
        } else if (option == "--difficulty") {
            if (!take("Facil, Normal or Dificil")) return false;
            // Any text is taken here; StartAutoplay passes it on as the bot's difficulty field.
            options.difficulty = value;
        } else if (option == "--bot-games") {
            if (!take("a number of games")) return false;
            std::uint32_t games = 0;
            // The upper limit also keeps the number well inside int for the cast below.
            if (!ParseWholeNumber(value, games) || games > 1000000)
                return error =
                           "--bot-games needs a whole number of games (0 for no end), not \"" + value + "\"",
                       false;
            options.botGames = static_cast<int>(games);
        } else if (option == "--bot-reaction" || option == "--bot-limit") {
            if (!take("a number of seconds")) return false;
            bool reaction = option == "--bot-reaction";
            // Zero is allowed for the reaction time but not for the limit, so "--bot-reaction 0"
            // is taken and "--bot-limit 0" is refused. The parser writes straight into the chosen
            // option, which is one more reason not to use options after a failure.
            if (!ParseSeconds(value, reaction, reaction ? options.botReaction : options.botLimit))
                return error = option + " needs a number of seconds" + (reaction ? "" : " above 0") +
                               ", not \"" + value + "\"",
                       false;
        } else if (option == "--assets") {
            if (!take("a folder")) return false;
            options.assets = value;
        } else if (option.starts_with("-")) {
            // A single dash ends up here as well, so "-h" is called an unknown option while a bare
            // word gets the message below.
            return error = "unknown option \"" + option + "\"", false;
        } else {
            return error = "unexpected argument \"" + option + "\" (options start with --)", false;
        }
    }
    // The environment is asked only when the option was absent, so the command line wins. A
    // variable that is set but empty still replaces the default.
    if (!adUnitGiven)
        if (const char* fromEnvironment = std::getenv("TOCADISCOS_AD_UNIT")) options.adUnit = fromEnvironment;
    return true;
}

}  // namespace engine
