/*
 * Plays a whole headless game, destroys its scene and checks that the static state around it is
 * back where it began: instance pointers are null and the watched static events have their earlier
 * listener counts. PlayedGame builds and plays the game, Listeners takes a snapshot of the counts,
 * and the tests compare snapshots taken around the scene's destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelSpawner.h"
#include "platform/device/Log.h"
#include "platform/events/Event.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/Collectible.h"
#include "player/PlayerLives.h"
#include "scene/GameScene.h"
#include "stats/StatisticsManager.h"
#include "steering/InputManager.h"
#include "ui/LevelSelectUI.h"

namespace {
const std::vector<EventBase*> watched = {
    &GameStateManager::OnGameStart,
    &GameStateManager::OnGameExit,
    &GameStateManager::OnGameEnd,
    &GameStateManager::OnGameRevive,
    &GameStateManager::OnSwitchMenu,
    &Collectible::OnCollect,
    &PlayerLives::OnLoseLife,
    &PlayerLives::OnZeroLives,
    &LevelEndTrigger::OnLevelEndTriggerHit,
    &InputManager::OnInput,
};

// Counts keep the order of `watched`, so two snapshots can be compared whole with ==.
std::vector<size_t> Listeners() {
    std::vector<size_t> out;
    for (EventBase* e : watched) out.push_back(e->ListenerCount());
    return out;
}

// The whole game, into a run with content spawned, pool copies out and tasks waiting.
std::unique_ptr<Scene> PlayedGame() {
    auto scene = std::make_unique<Scene>();
    scene->store().SetInt(SaveKeys::AcceptedPolicy, 0);
    GameScene g = GameScene::Build(*scene);
    EXPECT_TRUE(g.dataFaults.empty());
    scene->Start();
    scene->Frame(1 / 60.0f);
    g.gameStateManager->LevelSelect();
    g.screens.levelSelectUI->SelectLevel();
    g.gameStateManager->InGame();
    // 600 frames of 1/60 s are ten seconds of play.
    for (int k = 0; k < 600; k++) scene->Frame(1 / 60.0f);
    return scene;
}

class GameTeardown : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetEcho(false); }
    void TearDown() override { Log::SetEcho(true); }
};
}  // namespace

TEST_F(GameTeardown, LeavesNoInstancePointerAndNoListenerBehind) {
    const std::vector<size_t> before = Listeners();
    auto scene = PlayedGame();
    ASSERT_NE(LevelSpawner::i, nullptr);
    ASSERT_NE(StatisticsManager::i, nullptr);
    // Without this, a game that never registered a listener would pass the last comparison too.
    EXPECT_NE(Listeners(), before);

    scene.reset();
    EXPECT_EQ(LevelSpawner::i, nullptr);
    EXPECT_EQ(StatisticsManager::i, nullptr);
    EXPECT_EQ(Listeners(), before);
}

TEST_F(GameTeardown, ASecondGameInTheSameProcessListensAsTheFirstDid) {
    auto first = PlayedGame();
    const std::vector<size_t> during = Listeners();
    // The first game has to go before the second is built, or the listeners of both would be
    // counted together.
    first.reset();
    auto second = PlayedGame();
    EXPECT_EQ(Listeners(), during);
}
