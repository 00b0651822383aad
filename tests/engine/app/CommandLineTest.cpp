/*
 * These tests hand argument lists to CommandLine::Parse and compare the filled GameOptions, or the
 * refusal text, with what is expected. Lists that should be accepted go through Parsed, which
 * fails the test by itself when Parse refuses them. Lists that should be refused sit in a table
 * and call Parse directly, since there the error text is the result. The last test changes the
 * process environment, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

using namespace engine;

namespace {

// EXPECT_TRUE is used because the ASSERT macros need a function returning void. After a refusal
// the caller still gets the options as Parse left them, so its own checks may fail too; the
// printed error is the one to read first.
GameOptions Parsed(std::vector<std::string> args) {
    GameOptions options;
    std::string error;
    EXPECT_TRUE(CommandLine::Parse(args, options, error)) << error;
    return options;
}

TEST(CommandLine, ReadsEveryOptionWithItsValueAfterASpaceOrAnEqualsSign) {
    // A lone "-" counts as a value for --script, although an argument such as --headless is
    // refused as the value of --scene in the table below.
    GameOptions o = Parsed({"--headless", "--scene", "Escena2", "--seed=42", "--data-dir", "/tmp/d",
                            "--script", "-", "--fps", "30", "--ad-unit", "unit-7", "--assets=/a",
                            "--check-assets", "--window-size", "1080x2400"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.scene, "Escena2");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.fps, 30.0f);
    EXPECT_EQ(o.adUnit, "unit-7");
    EXPECT_EQ(o.assets, "/a");
    EXPECT_TRUE(o.checkAssets);
    // The outer parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(o.windowSize, (std::pair{1080, 2400}));

    GameOptions plain = Parsed({});
    EXPECT_FALSE(plain.headless);
    // Seed, frame rate and window size are optionals, so "not given" stays distinct from a given
    // number.
    EXPECT_FALSE(plain.seed.has_value());
    EXPECT_FALSE(plain.fps.has_value());
    EXPECT_FALSE(plain.windowSize.has_value());
    EXPECT_EQ(Parsed({"--window-size=2048X1536"}).windowSize, (std::pair{2048, 1536}));
    EXPECT_TRUE(plain.scene.empty());
    // 4294967295 is 2^32 - 1, the largest seed accepted; one more, 4294967296, is among the
    // refused cases.
    EXPECT_EQ(Parsed({"--seed", "4294967295"}).seed, 4294967295u);
    EXPECT_TRUE(Parsed({"--help"}).help);
    EXPECT_TRUE(Parsed({"--version"}).version);
}

TEST(CommandLine, ReadsTheBotsOptions) {
    GameOptions o = Parsed({"--autoplay", "--difficulty", "Dificil", "--bot-stare", "--bot-reaction=0",
                            "--bot-limit", "120", "--bot-games", "0"});
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.difficulty, "Dificil");
    EXPECT_TRUE(o.botStare);
    // Zero is a valid reaction time and a valid number of games, while --bot-limit refuses 0.
    EXPECT_EQ(o.botReaction, 0.0f);
    EXPECT_EQ(o.botLimit, 120.0f);
    EXPECT_EQ(o.botGames, 0);
    GameOptions plain = Parsed({"--autoplay"});
    EXPECT_EQ(plain.difficulty, "Normal");
    EXPECT_FALSE(plain.botStare);
    EXPECT_EQ(plain.botReaction, 0.4f);
    EXPECT_EQ(plain.botGames, 1);
}

TEST(CommandLine, RefusesWhatItDoesNotUnderstandAndSaysWhat) {
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{"--window"}, "unknown option \"--window\""},
        {{"Menu"}, "unexpected argument \"Menu\""},
        {{"--scene"}, "--scene needs a scene name"},
        {{"--scene", "--headless"}, "--scene needs a scene name"},
        {{"--scene="}, "--scene needs a scene name"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "3x"}, "--seed needs a whole number"},
        {{"--fps", "0"}, "--fps needs a number of frames per second"},
        {{"--fps", "fast"}, "--fps needs a number of frames per second"},
        {{"--fps", "5000"}, "--fps needs a number of frames per second"},
        {{"--window-size"}, "--window-size needs a size"},
        {{"--window-size", "1280"}, "--window-size needs a width and height"},
        {{"--window-size", "1280x"}, "--window-size needs a width and height"},
        {{"--window-size", "x720"}, "--window-size needs a width and height"},
        {{"--window-size", "1280x720x3"}, "--window-size needs a width and height"},
        {{"--window-size", "10x720"}, "--window-size needs a width and height"},
        {{"--window-size", "1280x9000"}, "--window-size needs a width and height"},
        {{"--window-size", "-1280x720"}, "--window-size needs a width and height"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--script"}, "--script needs a file"},
        {{"--bot-reaction", "-0.1"}, "--bot-reaction needs a number of seconds"},
        {{"--bot-limit", "0"}, "--bot-limit needs a number of seconds above 0"},
        {{"--bot-limit", "inf"}, "--bot-limit needs a number of seconds"},
        {{"--bot-games", "-2"}, "--bot-games needs a whole number of games"},
        {{"--difficulty"}, "--difficulty needs Facil, Normal or Dificil"},
        {{"--bot-stare=1"}, "--bot-stare takes no value"},
    };
    // Options and error are new for each case, so a message left by an earlier one cannot satisfy
    // a later check. Each case needs at least one argument, because front() on an empty list is
    // undefined.
    for (auto& c : cases) {
        GameOptions options;
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, options, error)) << c.args.front();
        // The expected text may stand anywhere in the error, so a case lists just the part that
        // matters.
        EXPECT_NE(error.find(c.said), std::string::npos) << "said: " << error;
    }
}

TEST(CommandLine, TheAdUnitComesFromTheEnvironmentWhenTheFlagIsAbsent) {
    ::setenv("TOCADISCOS_AD_UNIT", "from-environment", 1);
    EXPECT_EQ(Parsed({}).adUnit, "from-environment");
    // The variable is still set here, which is what shows that the flag wins over it.
    EXPECT_EQ(Parsed({"--ad-unit", "from-flag"}).adUnit, "from-flag");
    ::unsetenv("TOCADISCOS_AD_UNIT");
    EXPECT_EQ(Parsed({}).adUnit, "");
}

}  // namespace
