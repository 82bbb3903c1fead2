/*
 * Picks the saved-state folder and tests the paths of the command line against it and the disk.
 * Check looks at the data folder first and then at each output in turn, and stops at the first
 * problem. An output is compared with the saved state twice: by resolved path, which misses hard
 * links, and by file identity, which misses files that do not exist yet.
 */
#include "app/StartChecks.h"

#include <SDL.h>

#include <sys/stat.h>

#include <system_error>

#include "platform/device/OutputFile.h"
#include "platform/store/DataFolderLock.h"
#include "platform/web/WebPage.h"

namespace fs = std::filesystem;

namespace {
// The path as the disk resolves it, links and ".." included, so that another spelling of a
// saved-state file is still recognised.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, as with an output that is still
    // to be written.
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? fs::absolute(path) : resolved;
}

std::optional<std::string> CheckDataDirectory(const fs::path& dataDir) {
    std::error_code error;
    // Walks from the folder up to the root, since parts of the path may not exist yet. With a/b a
    // file and a/b/c chosen, c is not found, and the next step up finds a/b and names it in the
    // message.
    for (fs::path at = fs::absolute(dataDir, error); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at, error) && !fs::is_directory(at, error))
            return at == fs::absolute(dataDir)
                       ? "--data-dir " + dataDir.string() + " is a file, not a folder"
                       : "--data-dir " + dataDir.string() + " lies under the file " + at.string();
        // The root is its own parent, so without this the walk would never end.
        if (at == at.parent_path()) break;
    }
    return std::nullopt;
}

// The same file under any name: a hard link has no path in common with the file it names.
bool SameFile(const fs::path& a, const fs::path& b) {
    using Status = struct stat;
    Status first{}, second{};
    // Device and inode together identify a file. If either path cannot be read, for instance
    // because it does not exist, the two count as different.
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool IsASavedStateFileByAnotherName(const fs::path& file, const fs::path& dataDir) {
    std::error_code error;
    // A data folder that is missing or cannot be listed sets the error instead of throwing, and
    // the answer is false.
    for (fs::directory_iterator it(dataDir, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(DataFolderLock::storeFileName, 0) == 0 &&
            SameFile(file, it->path()))
            return true;
    return false;
}

std::optional<std::string> CheckOutput(const std::string& option, const std::string& file,
                                       const fs::path& dataDir) {
    if (file.empty()) return std::nullopt;
    const std::string named = option + " " + file;
    if (StartChecks::IsSavedStateFile(file, dataDir) ||
        IsASavedStateFileByAnotherName(file, dataDir))
        return named + " would overwrite the saved state in " + dataDir.string();
    std::error_code error;
    if (fs::is_directory(file, error)) return named + " is a folder, not a file";
    std::string reason;
    if (!OutputFile::CanOpen(file, reason)) return named + " cannot be written: " + reason;
    return std::nullopt;
}
}  // namespace

fs::path StartChecks::DataDirectory(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    if (std::string web = WebPage::SaveFolder(); !web.empty()) return web;
    // SDL allocates the string and leaves it to the caller to free, so the path copies it first.
    if (char* pref = SDL_GetPrefPath("NebulaPaws", "NebulaPaws")) {
        fs::path path(pref);
        SDL_free(pref);
        return path;
    }
    return fs::current_path() / "save";
}

bool StartChecks::IsSavedStateFile(const fs::path& file, const fs::path& dataDir) {
    const fs::path resolved = Resolved(file);
    if (resolved.parent_path() != Resolved(dataDir)) return false;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test: the store's name followed by "-x" matches, "x-" followed by the store's name does not.
    return resolved.filename().string().rfind(DataFolderLock::storeFileName, 0) == 0;
}

std::optional<std::string> StartChecks::Check(const CommandLine& options, const fs::path& dataDir) {
    if (auto problem = CheckDataDirectory(dataDir)) return problem;
    // An option that writes a file is checked only if it is listed here.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--trace", &options.traceFile},
        {"--screenshot", &options.screenshotFile},
        {"--dump-scene", &options.dumpSceneFile},
        {"--record", &options.recordFile},
        {"--digest", &options.digestFile},
    };
    for (const auto& [option, file] : outputs)
        if (auto problem = CheckOutput(option, *file, dataDir)) return problem;
    return std::nullopt;
}

std::optional<std::string> StartChecks::MakeDataDirectory(const fs::path& dataDir) {
    std::error_code error;
    fs::create_directories(dataDir, error);
    // The error is tested rather than the return value, which is also false when the folder
    // already exists.
    if (error) return "--data-dir " + dataDir.string() + " cannot be made: " + error.message();
    return std::nullopt;
}
