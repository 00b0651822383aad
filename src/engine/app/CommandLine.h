#pragma once
#include <span>
#include <string>

#include "engine/app/GameOptions.h"

namespace engine {

// tocadiscos [--headless] [--scene NAME] [--seed N] [--data-dir DIR] [--script FILE|-] [--fps N]
//            [--window-size WxH] [--check-assets] [--ad-unit ID] [--assets DIR] [--help] [--version]
//            [--autoplay [--difficulty D] [--bot-stare] [--bot-reaction S] [--bot-limit S]]
// A value follows its option as the next argument or after "=" (--seed=3).
class CommandLine {
  public:
    // The arguments after the program's name. False, with what is wrong, for anything it does not know.
    static bool Parse(std::span<const std::string> args, GameOptions& options, std::string& error);
    static bool Parse(int argc, const char* const* argv, GameOptions& options, std::string& error);
    // The options, then the scenes that --scene takes.
    static std::string Usage(std::span<const std::string> scenes);
};

}  // namespace engine
