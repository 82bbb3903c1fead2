#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder,
                                                        std::string& reason) {
    const std::filesystem::path file = folder / (std::string(storeFileName) + ".lock");
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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

DataFolderLock::~DataFolderLock() { ::close(descriptor); }
