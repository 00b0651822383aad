#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzz {

// A scratch folder of the fuzz target's own, removed when the program ends. It is in memory where the
// system offers a folder there: a save waits for the disk twice, and a fuzzer saves thousands of times.
class FuzzFolder {
  public:
    explicit FuzzFolder(const std::string& name)
        : path_((std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                           : std::filesystem::temp_directory_path()) /
                ("tocadiscos-fuzz-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~FuzzFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Everything in it goes, the folder stays.
    void Empty() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(path_, error))
            std::filesystem::remove_all(entry.path(), error);
    }

  private:
    std::filesystem::path path_;
};

// The shipped assets, as the game finds them in the source tree.
inline std::filesystem::path SourceAssets() {
    return TOCADISCOS_SOURCE_ASSETS;
}

}  // namespace fuzz
