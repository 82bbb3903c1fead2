#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/device/Assets.h"
#include "loaders/LevelLoader.h"
#include "services/OnlineIds.h"
#include "loaders/StatisticCheckLoader.h"

namespace {

// An achievement file of N entries over the game's achievements, which ids must name, once
// each: a file of up to 30 loads, a longer one is refused at its first repeat. Either way the
// cost must stay linear in the file's length.
std::string AchievementFile(long entries) {
    std::vector<std::string> names;
    for (const OnlineIds::Id& id : OnlineIds::All())
        if (id.achievement) names.emplace_back(id.name);
    std::string text = "[";
    for (long k = 0; k < entries; k++)
        text += (k ? "," : "") + std::string("{\"id\": \"") + names[k % names.size()] +
                "\", \"statisticType\": \"Total\", \"category\": \"Score\", \"target\": " +
                std::to_string(k % 9999999 + 1) +
                ", \"title\": \"Title\", \"description\": \"What to do\"}";
    return text + "]";
}

void BM_AchievementFileLoad(benchmark::State& state) {
    const std::string text = AchievementFile(state.range(0));
    for (auto _ : state) {
        const StatisticCheckList list = StatisticCheckLoader::Parse(text, "bench.json");
        if (state.range(0) <= 30 && !list.Ok()) state.SkipWithError(list.Error().c_str());
        benchmark::DoNotOptimize(list.checks.size());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AchievementFileLoad)
    ->Arg(30)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A level with the most spawn points a level may hold.
void BM_LevelFileLoadAtTheSpawnCap(benchmark::State& state) {
    std::string spawns;
    for (size_t k = 0; k < LevelLoader::maxSpawns; k++)
        spawns += (k ? "," : "") + std::string(R"({"name": "asteroid", "position": [0.5, 2]})");
    const std::string text = R"({"name": "Cap", "id": "leaderboard_tent", "playerMoveSpd": 0.2,
        "difficulty": "Normal", "starUnlockReq": 0, "shardUnlockReq": 0,
        "bg": "backgrounds/bg_level_1.svg", "path": {"points": [[-1, 0], [1, 0]]},
        "level": {"scrollSpd": 1.5, "end": {"position": [0, 40], "art": "sprites/level_end.svg"},
                  "spawns": [)" +
                             spawns + "]}}";
    for (auto _ : state) {
        LevelData level;
        if (auto fault = LevelLoader::ParseLevel(text, "bench.json", Assets::Root(), level))
            state.SkipWithError(fault->Message().c_str());
        benchmark::DoNotOptimize(level.spawns.size());
    }
}
BENCHMARK(BM_LevelFileLoadAtTheSpawnCap)->Unit(benchmark::kMillisecond);

}  // namespace
