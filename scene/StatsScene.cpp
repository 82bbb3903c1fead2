/*
 * Makes the statistics manager before reading the achievements file, so the caller gets its
 * pointer even when the load fails and `fault` is set.
 */
#include "scene/StatsScene.h"

#include "platform/scene/Scene.h"
#include "loaders/StatisticCheckLoader.h"
#include "stats/StatisticsManager.h"

StatsSceneRefs StatsScene::Build(Scene& scene, GameObject& parent,
                                 const std::filesystem::path& achievementsFile) {
    StatsSceneRefs refs;
    refs.statisticsManager =
        &scene.Create("StatisticsManager", &parent).AddComponent<StatisticsManager>();
    StatisticCheckList list = StatisticCheckLoader::Load(achievementsFile);
    if (!list.Ok()) {
        refs.fault = std::move(list.fault);
        return refs;
    }
    // Reached only by a list that passed Ok().
    refs.statisticsManager->achievementData = std::move(list.checks);
    return refs;
}
