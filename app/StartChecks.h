#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"

// What the command line names on disk, checked before the game touches anything, so that a
// run that cannot keep its saved state or write its outputs fails at once (status 2) instead
// of running in memory or failing after the whole run.
class StartChecks {
  public:
    // The folder of the saved state: --data-dir, else the per-user data folder.
    static std::filesystem::path DataDirectory(const std::string& chosen);

    // The first problem, worded for the person who typed the command, or nothing:
    // - the data folder is a file or lies under a file;
    // - an output (--trace, --screenshot, --dump-scene, --record,
    //   --digest) is one of the saved-state files of
    //   the data folder (by name or as the same file under another name), a folder, or
    //   cannot be written.
    // Nothing is made or changed: a refused launch leaves the disk as it was.
    static std::optional<std::string> Check(const CommandLine& options,
                                            const std::filesystem::path& dataDir);
    // Makes the data folder, once every check has passed; the problem if it cannot be made.
    static std::optional<std::string> MakeDataDirectory(const std::filesystem::path& dataDir);

    // A saved-state file of the data folder: the store's file, its journals, the copies
    // moved aside and the folder's lock.
    static bool IsSavedStateFile(const std::filesystem::path& file,
                                 const std::filesystem::path& dataDir);
};
