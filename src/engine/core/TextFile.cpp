/*
 * Reads a file into a string in chunks, after asking the open descriptor what kind of file it is.
 * Read opens without blocking, refuses what is neither a regular file nor a wanted pipe, then
 * reads until the end or the limit. When a system call fails, FromErrno turns errno into the
 * outcome and the fault text. The caller should use the text only when the outcome is Read.
 */
#include "engine/core/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/FileDescriptor.h"

namespace engine {
namespace {
std::filesystem::file_type TypeOf(mode_t mode) {
    using std::filesystem::file_type;
    return S_ISREG(mode)    ? file_type::regular
           : S_ISDIR(mode)  ? file_type::directory
           : S_ISFIFO(mode) ? file_type::fifo
           : S_ISCHR(mode)  ? file_type::character
           : S_ISBLK(mode)  ? file_type::block
           : S_ISSOCK(mode) ? file_type::socket
                            : file_type::unknown;
}

TextFile::Outcome FromErrno(std::string& fault) {
    // Saved first, since strerror may itself change errno.
    int number = errno;
    fault = std::strerror(number);
    // ENOTDIR means that a part of the path before the last is not a folder, so nothing can exist
    // at that path.
    if (number == ENOENT || number == ENOTDIR) return TextFile::Outcome::Missing;
    if (number == EACCES || number == EPERM) return TextFile::Outcome::Denied;
    return TextFile::Outcome::Failed;
}
}  // namespace

const char* TextFile::KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        case std::filesystem::file_type::socket:
            return "a socket";
        default:
            return "something else";
    }
}

TextFile::Outcome TextFile::Read(const std::filesystem::path& path, std::string& text, std::string& fault,
                                 std::size_t limit, bool streams) {
    text.clear();
    // Non-blocking: opening a FIFO would otherwise wait for a writer that may never come.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
    FileDescriptor probe(::open(path.c_str(), flags | O_NONBLOCK));
    if (probe.Value() < 0) return FromErrno(fault);
    struct stat info {};
    // Asks about the open descriptor and not the path, so a regular file that passes is the very
    // one read below, even if the path is replaced in between.
    if (::fstat(probe.Value(), &info) != 0) return FromErrno(fault);
    bool pipe = S_ISFIFO(info.st_mode) && streams;
    if (!S_ISREG(info.st_mode) && !pipe) {
        fault = std::string("is ") + KindOf(TypeOf(info.st_mode)) + ", not a file";
        return Outcome::Failed;
    }
    // A pipe asked for is opened again to wait for its writer as usual; a regular file reads as it is.
    FileDescriptor reopened(pipe ? ::open(path.c_str(), flags) : -1);
    if (pipe && reopened.Value() < 0) return FromErrno(fault);
    const FileDescriptor& file = pipe ? reopened : probe;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.Value(), buffer, sizeof buffer);
        // Zero is the end of the file, or for a pipe that its writers have closed it.
        if (count == 0) return Outcome::Read;
        if (count < 0) {
            // A signal came before any byte was read, so nothing is lost by asking again.
            if (errno == EINTR) continue;
            return FromErrno(fault);
        }
        // Counted while reading, since a pipe has no size to ask for and a file may grow
        // meanwhile. The test comes before the append, so the text never exceeds the limit;
        // exactly LIMIT bytes still pass.
        if (text.size() + static_cast<std::size_t>(count) > limit) {
            fault = "is larger than " + std::to_string(limit) + " bytes";
            text.clear();
            return Outcome::Failed;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace engine
