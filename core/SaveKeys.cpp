/*
 * Builds the store's compound keys from names and keeps stored numbers within their bounds. High
 * score and power-up keys are cached and returned by reference, while the others are built anew on
 * each call. The spelling of the parts is the save format: changing one would orphan values
 * already stored.
 */
#include "core/SaveKeys.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/device/Vibration.h"
#include "platform/store/Store.h"

namespace SaveKeys {
namespace {
std::string Join(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a).append(b);
    return key;
}

// A key per name, made on first use and kept: these are asked for at every run's end, and
// the names are the game's few levels and power-ups.
struct NameHash {
    using is_transparent = void;
    // Hashing a view, together with the transparent equal_to, lets find() look a name up without
    // building a string.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeptKeys = std::unordered_map<std::string, std::string, NameHash, std::equal_to<>>;
// The returned reference stays good as the map grows, since rehashing does not move its elements;
// nothing is ever erased.
const std::string& Kept(KeptKeys& keys, std::string_view name, std::string_view prefix,
                        std::string_view suffix) {
    if (auto it = keys.find(name); it != keys.end()) return it->second;
    return keys.emplace(std::string(name), Join(Join(prefix, name), suffix)).first->second;
}
}  // namespace

std::string LevelUnlocked(std::string_view level) { return Join(level, "_Unlocked"); }
const std::string& LevelHighScore(std::string_view level) {
    static KeptKeys keys;
    return Kept(keys, level, "", "_HighScore");
}
// Level "Moon" with star 3 gives "Moon_Star_3".
std::string LevelStar(std::string_view level, int n) {
    return Join(level, "_Star_") + std::to_string(n);
}
const std::string& PowerUp(std::string_view powerUpName) {
    static KeptKeys keys;
    return Kept(keys, powerUpName, "PowerUp_", "");
}
// "Total" and "DirectionChange" give "_Statistic_Total_DirectionChange".
std::string Statistic(std::string_view type, std::string_view category) {
    return Join(Join("_Statistic_", type), Join("_", category));
}
std::string StatisticDone(std::string_view type, std::string_view category) {
    return Statistic(type, category) + "_Done";
}

int ClampShards(long long value) {
    return static_cast<int>(std::clamp<long long>(value, shardMin, shardMax));
}
int AddShards(Store& store, long long change) {
    // Clamped so that the difference is taken from a valid balance: 9990 plus 50 stops at 9999 and
    // returns 9.
    const long long before = ClampShards(store.GetInt(Shard, 0));
    return static_cast<int>(store.AddInt(Shard, change, shardMin, shardMax) - before);
}
int ClampStatistic(long long value) {
    return static_cast<int>(std::clamp<long long>(value, statisticMin, statisticMax));
}
// The leading :: is needed because SaveKeys has its own Vibration, a key string.
int VibrationDefault() { return ::Vibration::Available() ? 1 : 0; }
}  // namespace SaveKeys
