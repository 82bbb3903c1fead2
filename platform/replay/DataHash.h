#pragma once

#include <cstdint>
#include <filesystem>

// The version of the game data a run was played on: a hash of every data file (the JSON
// files: levels, power-ups, achievement checks, the configuration) under the assets folder,
// names and contents, in name order. Art and sound change how a run looks and sounds, not
// how it goes, so they are left out, as are the string tables. A replay made on other data
// would be a different run.
class DataHash {
  public:
    static uint64_t Of(const std::filesystem::path& assetsRoot);
};
