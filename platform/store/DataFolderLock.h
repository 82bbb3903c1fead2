#pragma once

#include <filesystem>
#include <memory>
#include <string>

// One copy of the game per data folder: two copies writing one saved state would each keep
// their own idea of the balance, and the last writer would win. The lock is an exclusive
// advisory lock on the folder itself, held for the life of this object: a second copy cannot
// delete it or miss it (a lock file beside the store could be deleted, or be impossible to
// make in a read-only folder). The system drops it when the process ends, however it ends, so
// a crash never leaves the folder locked.
class DataFolderLock {
  public:
    // Every saved-state file of a data folder starts with this name (the store, its journals,
    // the copies moved aside).
    static constexpr const char* storeFileName = "save.db";

    // Makes the folder when missing, so that the lock is held before the store makes it. Null,
    // with `reason` set, when another process holds the folder or it cannot be locked; a lock
    // that holds nothing when the folder cannot be made (the store then stays in memory).
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder,
                                                   std::string& reason);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

  private:
    explicit DataFolderLock(int descriptor) : descriptor(descriptor) {}
    int descriptor;
};
