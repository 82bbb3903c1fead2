#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data/DataFault.h"

// The services' part of the configuration file (assets/config/config.json, one JSON object):
//   "videoAds":  { "gameId": "1234567" }       the 7-digit game identifier of the ads service
//   "onlineIds": { "leaderboard_tent": "...", ... }   all 45 identifiers, 18 characters each
// Other pieces of the game keep their own top-level keys in the same file ("links"); any
// other key is a fault. Nothing is applied unless the whole file is sound, so a typo can
// never leave the game half configured.
struct ServicesConfig {
    static constexpr const char* defaultGameId = "1234567";

    std::string gameId = defaultGameId;
    std::optional<DataFault> fault;
    bool Ok() const { return !fault; }
    std::string Error() const { return fault ? fault->Message() : std::string(); }

    // Reads and checks the file; when it is sound, also sets the values of OnlineIds.
    static ServicesConfig Load(const std::filesystem::path& file);
    // The same for a file's text already in memory; `file` names it in the fault.
    static ServicesConfig Parse(std::string_view text, const std::filesystem::path& file);
};
