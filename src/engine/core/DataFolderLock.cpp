/*
 * Opens or creates the lock file and takes an exclusive flock on it without waiting; the returned
 * object owns the descriptor, and closing that lets go of the lock.
 */
#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, std::string& fault,
                                                     bool& inUse) {
    inUse = false;
    std::filesystem::path file = folder / "lock";
    FileDescriptor descriptor(
        ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!descriptor.IsOpen()) {
        fault = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK. The early return closes
    // the descriptor.
    if (::flock(descriptor.Value(), LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as building the message may change errno.
        int number = errno;
        inUse = number == EWOULDBLOCK;
        fault = inUse ? "another copy of the game is using the data folder " + folder.string()
                      : "cannot lock " + file.string() + ": " + std::strerror(number);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(std::move(descriptor)));
}

}  // namespace engine
