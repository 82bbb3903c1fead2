#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Store;

// The kind of a statistic counter. Its name is written into the counter's saved key, so
// names and values must never change.
enum class StatisticType : int32_t {
    Total = 0,  // over all play; only deleting all data clears it
    Run = 1,    // within the current run; set back to 0 at every run start
};

// What a counter counts; named in the saved keys like the type.
enum class StatisticCategory : int32_t {
    DirectionChange = 0,  // direction-reversing taps
    ShardCollect = 1,     // shards gained, in play and as rewards
    StarCount = 2,        // stars collected
    TimesPlayed = 3,      // runs started
    LevelComplete = 4,    // level ends reached (endless mode entered)
    LevelUnlock = 5,      // levels unlocked
    PowerUpPurchase = 6,  // power-ups bought
    Score = 7,            // score of runs left for the main menu
    AvoidObject = 8,      // obstacles passed
    AvoidStar = 9,        // shooting stars passed
    RewardClaim = 10,     // daily rewards claimed
    Revive = 11,          // revives
    ReviveShard = 12,     // revives paid with shards
    ReviveAd = 13,        // revives earned by a video
    AdWatch = 14,         // video ads requested
    LevelLose = 15,       // runs lost (no life left)
};
inline constexpr int statisticCategoryCount = 16;

// The enumerator's own identifier ("Total", "DirectionChange"): the spelling the saved keys
// and the achievement file use.
std::string_view StatisticTypeName(StatisticType type);
std::string_view StatisticCategoryName(StatisticCategory category);

// One achievement: a target on one counter. Loaded from the designers' achievement file and
// read-only in play; the counters and markers it looks at live in the saved-state store.
//
// Every check on a counter shares that counter's done marker. The marker holds the highest
// target reached on the counter, so a lower target counts as reached with it (the counter
// went past it on the way) and a higher one does not. That keeps a Run check reached after
// the next run start has set its counter back to 0.
class StatisticCheckData {
  public:
    std::string id;  // the online achievement this check unlocks
    StatisticType statisticType = StatisticType::Total;
    StatisticCategory category = StatisticCategory::DirectionChange;
    int target = 0;  // counter value at which the check is reached
    // What the achievements screen shows for it.
    std::string title;
    std::string description;

    // The counter's key; the game always uses the empty prefix.
    std::string GetKey(std::string_view preKey = {}) const;
    std::string GetDoneKey(std::string_view preKey = {}) const;
    // Reached now, or reached before and kept by the done marker.
    bool IsDone(const Store& store, std::string_view preKey = {}) const;
    // Records this check as reached; a higher target already recorded stays.
    void MarkDone(Store& store, std::string_view preKey = {}) const;
};
