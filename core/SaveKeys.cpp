#include "core/SaveKeys.h"

#include <algorithm>

namespace SaveKeys {
namespace {
std::string Join(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a).append(b);
    return key;
}
}  // namespace

std::string LevelUnlocked(std::string_view level) { return Join(level, "_Unlocked"); }
std::string LevelHighScore(std::string_view level) { return Join(level, "_HighScore"); }
std::string LevelStar(std::string_view level, int n) {
    return Join(level, "_Star_") + std::to_string(n);
}
std::string PowerUp(std::string_view powerUpName) { return Join("PowerUp_", powerUpName); }
std::string Statistic(std::string_view type, std::string_view category) {
    return Join(Join("_Statistic_", type), Join("_", category));
}
std::string StatisticDone(std::string_view type, std::string_view category) {
    return Statistic(type, category) + "_Done";
}

int ClampShards(long long value) {
    return static_cast<int>(std::clamp<long long>(value, shardMin, shardMax));
}
int ClampStatistic(long long value) {
    return static_cast<int>(std::clamp<long long>(value, statisticMin, statisticMax));
}
}  // namespace SaveKeys
