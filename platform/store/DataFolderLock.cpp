#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& reason) {
    const std::filesystem::path file = folder / (std::string(storeFileName) + ".lock");
    int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder or a full disk: the store will read its file read-only, and a lock
    // taken on a read-only descriptor still keeps a second copy out.
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT))
        descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && (errno == ENOENT || errno == EACCES || errno == EROFS))
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));  // nothing to write to
    if (descriptor < 0) {
        reason = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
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
    if (descriptor >= 0) ::close(descriptor);
}
