#pragma once
#include <string>

namespace engine {

// The ad unit this run loads its ads from when a scene leaves the id empty: configuration given when
// the game is started, never built in.
class AdUnitSetting {
  public:
    // The configured id, or empty.
    static std::string Configured();
    // How a player or engineer gives one, for messages.
    static std::string HowToSet();
};

}  // namespace engine
