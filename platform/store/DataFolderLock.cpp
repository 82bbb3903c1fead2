/*
 * Takes a non-blocking flock on the data folder and ties it to an object whose destructor closes
 * the descriptor.
 */
#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& reason) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Reading a folder needs no write permission, so a read-only folder is locked as well.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not null, so the caller can tell this case from a refusal; reason is left untouched.
    if (descriptor < 0) return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int why = errno;
        ::close(descriptor);
        reason = why == EWOULDBLOCK
                     ? "another copy of the game is using the data folder " + folder.string()
                     : "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor gives up the lock; -1 marks an object that never held one.
    if (descriptor >= 0) ::close(descriptor);
}
