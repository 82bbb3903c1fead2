#include "server/RunRules.h"

#include <cmath>
#include <cstdio>

#include "platform/time/StepClock.h"

namespace RunRules {

std::string VersionText(uint64_t dataHash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(dataHash));
    return text;
}

double Seconds(const Replay& replay, uint64_t first, uint64_t last) {
    return static_cast<double>(last - std::min(first, last)) * replay.stepSeconds;
}

std::optional<std::string> Check(const Replay& replay, const std::string& dataVersion,
                                 uint32_t seed, const ServerConfig& config) {
    if (VersionText(replay.dataHash) != dataVersion)
        return "the replay was recorded on data version " + VersionText(replay.dataHash) +
               ", not " + dataVersion;
    if (replay.seed != seed) return "the replay's seed is not the one submitted";
    // A longer step would let a run cover more of a level per step than the game ever does;
    // the desktop's --dt for tests writes the step to six digits, hence the slack.
    if (std::fabs(replay.stepSeconds - StepClock::stepSeconds) > StepClock::stepSeconds * 0.001)
        return "the replay does not step 60 times a second";
    if (Seconds(replay, 0, replay.steps) > config.maxRunMinutes * 60)
        return "the replay is longer than " +
               std::to_string(static_cast<int>(config.maxRunMinutes)) + " minutes";
    if (replay.runs.empty()) return "the replay holds no run";
    return std::nullopt;
}

}  // namespace RunRules
