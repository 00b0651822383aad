/*
 * Opens the log file, refusing whatever is not a regular file, and writes whole lines to it
 * straight through the descriptor, with no buffer of its own between calls.
 */
#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& path, std::string& fault) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    FileDescriptor descriptor(::open(path.c_str(), kFlags, 0600));
    if (!descriptor.IsOpen()) {
        // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP.
        fault = errno == ELOOP ? "it is a link" : std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, which could name something else by now.
    if (::fstat(descriptor.Value(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = "it is not a regular file";
        return nullptr;
    }
    return std::unique_ptr<LogFile>(new LogFile(std::move(descriptor)));
}

void LogFile::WriteLine(std::string_view line) {
    std::string text(line);
    text += '\n';
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A write may take only part of the text, so the loop goes on from where it stopped.
        ssize_t count = ::write(descriptor_.Value(), data, left);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return;  // a full disk loses log lines, never the game
        data += count;
        left -= static_cast<std::size_t>(count);
    }
}

}  // namespace engine
