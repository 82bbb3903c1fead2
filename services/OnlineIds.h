#pragma once

#include <span>
#include <string>
#include <string_view>

// The online identifiers of the game: 15 leaderboards, one per level, and 30 achievements.
// The values are issued by the game-services console and are configuration (the "onlineIds"
// of assets/config/config.json); the defaults are well-formed local identifiers that the
// local game services accept. Data files name an identifier by its name ("leaderboard_tent"),
// and the game works with its value.
class OnlineIds {
  public:
    static constexpr size_t length = 18;  // every identifier has exactly this many characters
    static constexpr size_t leaderboardCount = 15;
    static constexpr size_t achievementCount = 30;

    struct Id {
        std::string_view name;
        std::string* value;
        const char* defaultValue;
        bool achievement;
    };
    // Every identifier: the leaderboards in the level select's order, then the achievements.
    static std::span<const Id> All();
    // The identifier a name stands for; null for a name that is none of them.
    static const Id* Find(std::string_view name);
    // The value of the leaderboard (or achievement) called `name`; null when it is none.
    static const std::string* Leaderboard(std::string_view name);
    static const std::string* Achievement(std::string_view name);
    // Whether `value` is a well-formed identifier: 18 letters, digits, '.', '_' or '-'.
    static bool WellFormed(std::string_view value);
    // Every value back to its default.
    static void Reset();
};
