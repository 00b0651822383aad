#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/FileDescriptor.h"

namespace engine {

// One running copy of the game to a data folder: it holds FOLDER/lock while it lives, and a second copy
// started on the same folder is refused instead of racing it for the same files. The system lets go of
// the lock when the process ends, however it ends, so a killed game never leaves the folder locked.
class DataFolderLock {
  public:
    // The lock, or nothing with FAULT: INUSE tells another copy holding it from a lock file that cannot
    // be opened (a folder that cannot be written, say).
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, std::string& fault,
                                                bool& inUse);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(FileDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    FileDescriptor descriptor_;
};

}  // namespace engine
