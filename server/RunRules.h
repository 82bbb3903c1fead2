#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/replay/Replay.h"
#include "server/ServerConfig.h"

// What a submitted replay must be before it is worth playing, checked by the API when it is
// submitted and by the verifier again before it plays it (the database is not trusted to hold
// only what the API let in).
namespace RunRules {
// A game data version as the API writes it: the DataHash in 16 lowercase hex digits.
std::string VersionText(uint64_t dataHash);
// The fault, or null: another data version or seed than the submission says, a step other
// than the game's 60 a second, a launch longer than the configured limit.
std::optional<std::string> Check(const Replay& replay, const std::string& dataVersion,
                                 uint32_t seed, const ServerConfig& config);
// Seconds of simulated time in the steps from `first` to `last`.
double Seconds(const Replay& replay, uint64_t first, uint64_t last);
}  // namespace RunRules
