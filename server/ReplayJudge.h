#pragma once

#include <filesystem>
#include <string>

#include "platform/replay/Replay.h"

// Plays a submitted replay with the game's own simulation, headless, on the given game data,
// and says whether it gives the claimed run. It plays in a child process: the CPU budget ends
// it there (a replay crafted to be slow costs its budget, not the verifier), and a replay that
// breaks the simulation takes down only the child.
class ReplayJudge {
  public:
    struct Claim {
        std::string level;
        long long score = 0;
        double wallSeconds = 0;  // from the run token to the submission
    };
    struct Verdict {
        bool verified = false;
        std::string reason;  // why not
    };

    ReplayJudge(std::filesystem::path assetsRoot, double cpuSeconds, double toleranceSeconds);
    Verdict Judge(const Replay& replay, const Claim& claim) const;

  private:
    std::filesystem::path assetsRoot;
    double cpuSeconds;
    double toleranceSeconds;
};
