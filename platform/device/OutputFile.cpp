#include "platform/device/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// Links followed: an output named through a symbolic link replaces the file the link points
// to and keeps the link.
std::string Resolved(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

// A new file in the folder of `path`, for renaming over it; -1 with errno set on failure.
int MakeBeside(const std::string& path, std::string& made) {
    static unsigned counter = 0;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Appended piece by piece: GCC 12 takes "." + std::string for an overlapping copy.
    for (int attempt = 0; attempt < 100; attempt++) {
        std::string name = ".";  // hidden, and named after the file it is to become
        name += target.filename().string();
        for (const std::string& part : {std::to_string(::getpid()), std::to_string(counter++)})
            name.append(".").append(part);
        name += ".part";
        made = (folder / name).string();
        const int descriptor = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

std::string Reason(int code) { return std::strerror(code ? code : EIO); }
}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& asked, Shown shown,
                                             std::string& error) {
    const std::string path = Resolved(asked);
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = "it is a folder";
        return nullptr;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        std::FILE* file = std::fopen(path.c_str(), "w");
        if (!file) {
            error = Reason(errno);
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(path, path, file, true));
    }
    std::string made;
    const int descriptor = MakeBeside(path, made);
    if (descriptor < 0) {
        error = Reason(errno);
        return nullptr;
    }
    // The file it replaces keeps its permissions.
    if (exists) (void)::fchmod(descriptor, existing.st_mode & 07777);
    std::FILE* file = ::fdopen(descriptor, "w");
    if (!file) {
        error = Reason(errno);
        ::close(descriptor);
        ::unlink(made.c_str());
        return nullptr;
    }
    std::unique_ptr<OutputFile> output(new OutputFile(path, made, file, false));
    if (shown == Shown::AtOnce) {
        if (std::rename(made.c_str(), path.c_str()) != 0) {
            error = Reason(errno);
            return nullptr;  // abandoned: the new file goes
        }
        output->renamed = true;
        output->fresh = true;
    }
    return output;
}

bool OutputFile::CanOpen(const std::string& asked, std::string& error) {
    const std::string path = Resolved(asked);
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            error = "it is a folder";
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = Reason(errno);
            return false;
        }
        return true;
    }
    std::string made;
    const int descriptor = MakeBeside(path, made);
    if (descriptor < 0) {
        error = Reason(errno);
        return false;
    }
    ::close(descriptor);
    ::unlink(made.c_str());
    return true;
}

OutputFile::~OutputFile() {
    if (file) std::fclose(file);
    if (!renamed) ::unlink(written.c_str());
}

void OutputFile::Note(int code) {
    if (!failure) failure = code ? code : EIO;
}

void OutputFile::Write(std::string_view text) {
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size()) Note(errno);
}

void OutputFile::Flush() {
    if (std::fflush(file) != 0) Note(errno);
}

bool OutputFile::Close(std::string& error) {
    if (std::ferror(file)) Note(errno);  // a writer of Stream() met a failure (errno: likely why)
    Flush();
    // On the disk before it takes the name: a crash then leaves the old file or the new one.
    if ((fresh || !renamed) && ::fsync(::fileno(file)) != 0) Note(errno);
    if (std::fclose(file) != 0) Note(errno);
    file = nullptr;
    if (!failure && !renamed) {
        if (std::rename(written.c_str(), path.c_str()) != 0)
            Note(errno);
        else
            renamed = true;
    }
    if (failure) {
        error = Reason(failure);
        return false;
    }
    return true;
}
