#include "scene/StatsScene.h"

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "stats/StatisticCheckLoader.h"
#include "stats/StatisticsManager.h"

StatsSceneRefs StatsScene::Build(Scene& scene, GameObject& parent,
                                 const std::filesystem::path& achievementsFile) {
    StatsSceneRefs refs;
    refs.statisticsManager =
        &scene.Create("StatisticsManager", &parent).AddComponent<StatisticsManager>();
    StatisticCheckList list = StatisticCheckLoader::Load(achievementsFile);
    if (!list.Ok()) {
        refs.error = std::move(list.error);
        Log::Write(refs.error);
        return refs;
    }
    refs.statisticsManager->achievementData = std::move(list.checks);
    return refs;
}
