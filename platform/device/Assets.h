#pragma once

#include <filesystem>
#include <string_view>

// Where the game's data files live. Looked up once: $NEBULA_ASSETS when set, else an
// "assets" folder beside the executable or one level above it, else the source tree's.
class Assets {
  public:
    static const std::filesystem::path& Root();
    static std::filesystem::path Path(std::string_view relative) { return Root() / relative; }
};
