#pragma once

#include <filesystem>

// Gets the recorded runs kept in the saved state out into files that --replay plays: one file
// per run, named <id>-<level>-<score>.nprp, in the order they were played. The game is not
// started, so the saved state is only read.
class RunExport {
  public:
    // The exit status: 0, or 1 when the saved state is in use or a file cannot be written.
    static int Run(const std::filesystem::path& dataDir, const std::filesystem::path& outDir);
};
