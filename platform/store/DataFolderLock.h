#pragma once

#include <filesystem>
#include <memory>
#include <string>

// One copy of the game per data folder: two copies writing one saved state would each keep
// their own idea of the balance, and the last writer would win. The lock is an exclusive
// advisory lock on a file beside the store, held for the life of this object; the system
// drops it when the process ends, however it ends, so a crash never leaves the folder locked.
class DataFolderLock {
  public:
    // Every saved-state file of a data folder starts with this name (the store, its journals,
    // the copies moved aside, the lock).
    static constexpr const char* storeFileName = "save.db";

    // Null, with `reason` set, when another process holds the folder or the lock file cannot
    // be made.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                   std::string& reason);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int descriptor) : descriptor(descriptor) {}
    int descriptor;
};
