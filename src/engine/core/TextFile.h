#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads a whole file that a person may have replaced with anything: a folder, a FIFO, a device, a link
// to /dev/zero, a file of gigabytes. Opening never waits for a writer and reading stops at a limit, so
// none of them hangs the game or fills its memory.
class TextFile {
  public:
    enum class Outcome { Read, Missing, Denied, Failed };
    // Far above any file of the game's own.
    static constexpr std::size_t kLargest = std::size_t{64} << 20;

    // Reads PATH (links followed) into TEXT. Only a regular file is read, or with STREAMS a pipe too (a
    // script may come from one); anything else, a read error or more than LIMIT bytes is Failed, with
    // FAULT saying why. Missing and Denied (no permission) are told apart: neither is a broken file.
    // "a folder", "a FIFO", "a device", ...: what is there in place of a file.
    static const char* KindOf(std::filesystem::file_type type);

    static Outcome Read(const std::filesystem::path& path, std::string& text, std::string& fault,
                        std::size_t limit = kLargest, bool streams = false);
};

}  // namespace engine
