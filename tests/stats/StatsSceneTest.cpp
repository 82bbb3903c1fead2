/*
 * Builds the statistics objects of a scene from an achievements file and checks what reaches the
 * manager, first with the shipped file, then with one that has a bad field. A bad file comes back
 * as a fault beside a manager that holds no achievements but still counts statistics into the
 * scene's store. Log echo is set through static calls, so the second test turns it back on at its
 * end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/SaveKeys.h"
#include "platform/device/Assets.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "scene/StatsScene.h"
#include "stats/StatisticsManager.h"

TEST(StatisticsScene, TheShippedAchievementsReachTheManager) {
    Scene scene;
    GameObject& managers = scene.Create("Managers");
    const StatsSceneRefs refs =
        StatsScene::Build(scene, managers, Assets::Path("stats/achievements.json"));
    EXPECT_FALSE(refs.fault);
    ASSERT_NE(refs.statisticsManager, nullptr);
    EXPECT_EQ(refs.statisticsManager->achievementData.size(), 30u);
    scene.Start();
    EXPECT_EQ(StatisticsManager::i, refs.statisticsManager);
}

TEST(StatisticsScene, ABrokenFileIsHandedBackAndTheManagerHoldsNoHalfReadAchievements) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("nebula_broken_achievements_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"([{"id": "achievement_first_step", "statisticType": "Total",
                              "category": "Taps"}])";
    Log::SetEcho(false);
    Log::Clear();
    Scene scene;
    GameObject& managers = scene.Create("Managers");
    const StatsSceneRefs refs = StatsScene::Build(scene, managers, file);
    // Removed ahead of the ASSERT below, which would leave the test early and the file on disk.
    std::filesystem::remove(file);
    scene.Start();
    ASSERT_TRUE(refs.fault);
    EXPECT_EQ(refs.fault->field, "[0] \"achievement_first_step\": category");
    EXPECT_TRUE(Log::Lines().empty()) << "the app reports it, once";
    EXPECT_TRUE(refs.statisticsManager->achievementData.empty());
    refs.statisticsManager->ReviveShardStatistic();
    // The fallback is 0, so the 1 must come from the single call above.
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Statistic("Total", "ReviveShard"), 0), 1);
    Log::SetEcho(true);
}
