#pragma once
#include <filesystem>

namespace engine {

// Where the player's files live when --data-dir is not given.
class DataFolder {
  public:
    // $XDG_DATA_HOME/tocadiscos when XDG_DATA_HOME is set and absolute, else
    // $HOME/.local/share/tocadiscos. Without a usable HOME, the home folder of the user's account, and
    // as a last resort (with a warning) tocadiscos-data in the current folder.
    static std::filesystem::path Default();
};

}  // namespace engine
