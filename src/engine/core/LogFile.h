#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/FileDescriptor.h"

namespace engine {

// The log of the last run, written afresh each run. It is opened without following a link and only
// when it is a regular file, so a link or a FIFO planted in its place neither sends the log elsewhere
// nor holds up the start; a new log is readable by the player alone (0600).
class LogFile {
  public:
    // The open file, or nothing with FAULT.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& path, std::string& fault);
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Writes LINE and a line break at once, so a kill never loses a line written before it.
    void WriteLine(std::string_view line);

  private:
    explicit LogFile(FileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    FileDescriptor descriptor_;
};

}  // namespace engine
