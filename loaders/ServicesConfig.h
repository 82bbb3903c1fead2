#pragma once

#include <map>
#include <string>

class JsonFile;

// The services' part of the configuration file (assets/config/config.json):
//   "videoAds":  { "gameId": "1234567" }       the 7-digit game identifier of the ads service
//   "onlineIds": { "leaderboard_tent": "...", ... }   every online identifier, 18 characters
//   "server":    "https://play.example.com"   the game's online service; absent or empty: none
// The file itself is read by GameConfig, which hands each part to whom needs it.
struct ServicesConfig {
    static constexpr const char* defaultGameId = "1234567";

    std::string gameId = defaultGameId;
    std::map<std::string, std::string> onlineIds;  // value by the identifier's name
    std::string server;                            // http:// or https://, or empty

    // Reads and checks both parts of the file's top object; throws a DataFault.
    static ServicesConfig Read(const JsonFile& file);
    // Sets the values of OnlineIds: only once the whole file is known to be sound, so that a
    // typo can never leave the game half configured.
    void Apply() const;
};
