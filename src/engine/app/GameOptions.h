#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// How this run of the game was started: the command line, with what the environment adds.
struct GameOptions {
    bool headless = false;
    std::string scene;  // empty: the menu
    std::optional<std::uint32_t> seed;
    std::filesystem::path dataDir;  // empty: the player's data folder
    std::string script;             // a file, "-" for standard input, empty for none
    std::optional<float> fps;       // fixed frames per second
    // --window-size WxH: the window's size in pixels, and the screen of a headless run (1280 x 720).
    std::optional<std::pair<int, int>> windowSize;
    bool checkAssets = false;
    std::string adUnit;            // --ad-unit, else $TOCADISCOS_AD_UNIT, else empty
    std::filesystem::path assets;  // empty: found as the application starts
    bool help = false;
    bool version = false;
    // --autoplay: the bot plays, as a careful player unless --bot-stare, answering a monster after
    // --bot-reaction seconds, for at most --bot-limit seconds of play a game.
    bool autoplay = false;
    std::string difficulty = "Normal";
    bool botStare = false;
    float botReaction = 0.4f;
    float botLimit = 900;
    int botGames = 1;  // --bot-games N: games before the run ends, 0 for no end
};

}  // namespace engine
