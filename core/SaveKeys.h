#pragma once

#include <string>
#include <string_view>

class Store;

// Every key of the saved-state store is spelled here and nowhere else. Flag keys hold 0 and
// only their presence counts: set to mark, delete to clear.
namespace SaveKeys {
inline constexpr std::string_view AcceptedPolicy = "AcceptedPolicy";          // flag
inline constexpr std::string_view FirstAppOpen = "FirstAppOpen";              // flag
inline constexpr std::string_view CurLevel = "CurLevel";                      // level select index
inline constexpr std::string_view Star = "Star";                              // stars in all levels
inline constexpr std::string_view Shard = "Shard";                            // shard balance
inline constexpr std::string_view Score = "Score";                            // last run's score
inline constexpr std::string_view Music = "Music";                            // 1 on, else off
inline constexpr std::string_view SFX = "SFX";                                // 1 on, else off
inline constexpr std::string_view ReducedMotion = "ReducedMotion";            // 1 on, else off
inline constexpr std::string_view Vibration = "Vibration";  // 1 on, else off; none: on if it can
inline constexpr std::string_view ColourBlind = "ColourBlind";                // 1 on, else off
inline constexpr std::string_view Language = "Language";  // a language code; absent: the device's
inline constexpr std::string_view LastDate = "LastDate";                      // short-date text
inline constexpr std::string_view DailyRewardClaimed = "DailyRewardClaimed";  // flag
inline constexpr std::string_view FirstRatePrompt = "FirstRatePrompt";        // flag
inline constexpr std::string_view Rated = "Rated";                            // flag
inline constexpr std::string_view FirstRunGuideSeen = "FirstRunGuideSeen";    // flag

// Power-ups tested by name outside the shop.
inline constexpr std::string_view Booster = "Booster";
inline constexpr std::string_view MagneticField = "Magnetic Field";
inline constexpr std::string_view LifeSupport = "Life Support";

// The shard balance is kept within these bounds by every writer and every display.
inline constexpr int shardMin = 0;
inline constexpr int shardMax = 9999;
// Statistic counters are clamped to these bounds on every write.
inline constexpr int statisticMin = -9999999;
inline constexpr int statisticMax = 9999999;

// `level` is the level's name, used verbatim; `n` a star number 1 to 5.
std::string LevelUnlocked(std::string_view level);          // flag
const std::string& LevelHighScore(std::string_view level);  // int
std::string LevelStar(std::string_view level, int n);       // flag
const std::string& PowerUp(std::string_view powerUpName);   // flag: bought for the next run
// `type` and `category` are the statistic enumerator names ("Total", "DirectionChange").
std::string Statistic(std::string_view type, std::string_view category);      // int
std::string StatisticDone(std::string_view type, std::string_view category);  // flag

// Vibration is on until switched off where the device can vibrate, off elsewhere.
int VibrationDefault();

int ClampShards(long long value);
// Moves the shard balance by `change` within its bounds; returns the change actually made,
// which the writers announce (a grant past the cap adds less than it offers).
int AddShards(Store& store, long long change);
int ClampStatistic(long long value);
}  // namespace SaveKeys
