#pragma once

#include <filesystem>
#include <string>

// An assets folder that holds the game's art and a level list of one level, so the level
// select's first (and only) level is the one to play, unlocked on a fresh saved state. The
// game looks its assets folder up once per process, so the bot keeps one such folder and
// swaps the level in it; the replay tests build the same folder for the program.
class TrialAssets {
  public:
    explicit TrialAssets(const std::filesystem::path& realAssets);
    ~TrialAssets();
    TrialAssets(const TrialAssets&) = delete;
    TrialAssets& operator=(const TrialAssets&) = delete;

    // Puts the level of that name (its file under the real assets' levels/) in the list.
    void Use(const std::string& levelName);
    const std::filesystem::path& Root() const { return root; }

  private:
    std::filesystem::path real;
    std::filesystem::path root;
};
