#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the player's files live when --data-dir is not given, and how that folder is made.
class DataFolder {
  public:
    // $XDG_DATA_HOME/tocadiscos when XDG_DATA_HOME is set and absolute, else
    // $HOME/.local/share/tocadiscos. Without a usable HOME, the home folder of the user's account, and
    // as a last resort (with a warning) tocadiscos-data in the current folder.
    static std::filesystem::path Default();

    // Makes FOLDER and any missing folder above it, each readable by the player alone (0700): the
    // player's data is theirs. A folder that already exists keeps its permissions. False with FAULT
    // when it cannot be made.
    static bool Create(const std::filesystem::path& folder, std::string& fault);
};

}  // namespace engine
