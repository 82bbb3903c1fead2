/*
 * Plays a run in the complete game scene and checks the effect of hits and pickups on lives, score
 * and store. SetUp walks the menus into a run and records raised events as text lines, which the
 * tests compare in order. A test drops a copy of a content template onto the cat, lets frames run
 * so that the contact happens, and then reads the events or the saved keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/device/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "progress/InGameScore.h"
#include "scene/GameScene.h"
#include "ui/LevelSelectUI.h"

// The whole game scene, as the app builds it, driven through a run: the templates carry the
// components that make hits cost lives and pickups count.
namespace {
class RunFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        // The recorder is set before the scene is built, so events from the launch and the menus
        // are in the list too. Tests that count hits therefore clear it first. A line is the event
        // name, followed by a space and the payload if there is one.
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            std::string line(name);
            if (!payload.empty()) line += " " + std::string(payload);
            events.push_back(line);
        });
        g = GameScene::Build(scene);
        ASSERT_TRUE(g.dataFaults.empty()) << g.dataFaults[0].Message();
        scene.Start();
        scene.Frame(dt);
        g.gameStateManager->LevelSelect();
        g.screens.levelSelectUI->SelectLevel();
        g.gameStateManager->InGame();
        Frames(30);  // the navigator's first wait is over; the cat is on its path
        player = scene.FindActive("Player");
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        EventTrace::SetRecorder(nullptr);
        Log::SetEcho(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }
    // Drops a copy of a content template right onto the cat.
    void DropOnPlayer(const std::string& content) {
        for (GameObject* t : LevelSpawner::i->levelContents) {
            if (t->name != content) continue;
            GameObject* area = LevelSpawner::i->playArea;
            // The copy becomes a child of the play area, so the cat's world position is first
            // converted to that area's local space.
            scene.pool().Spawn(*t, area, area->InverseTransformPoint(player->WorldPosition()));
            return;
        }
        // FAIL returns from this helper alone; the calling test carries on, already marked as
        // failed.
        FAIL() << "no template " << content;
    }
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    static constexpr float dt = 1 / 60.0f;
    Scene scene;
    GameScene g;
    GameObject* player = nullptr;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(RunFlow, ThreeHitsCostThreeLivesAndTheLastEndsTheRunInsideItsRaise) {
    events.clear();
    for (int hit = 0; hit < 3; hit++) {
        DropOnPlayer("asteroid a");
        // 120 frames at 1/60 s are two seconds.
        Frames(120);  // longer than the cat's time without a body after a hit
    }
    // The second hit adds the last life warning after its lost life. The third raises OnZeroLives,
    // and the switch to the end screen and the game end follow from it.
    std::vector<std::string> expected = {
        "PlayerLives.OnLoseLife",    "PlayerLives.OnLoseLife",  "PlayerLives.OnLastLife",
        "PlayerLives.OnLoseLife",    "PlayerLives.OnZeroLives", "GameStateManager.OnSwitchMenu End",
        "GameStateManager.OnGameEnd"};
    std::vector<std::string> seen;
    for (auto& e : events)
        if (e.rfind("PlayerLives.", 0) == 0 || e == "GameStateManager.OnSwitchMenu End" ||
            e == "GameStateManager.OnGameEnd")
            seen.push_back(e);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(g.screens.end->Shown());
}

TEST_F(RunFlow, OneAsteroidCostsOneLifeEvenWhileItStaysOnTheCat) {
    events.clear();
    DropOnPlayer("asteroid b");
    Frames(30);
    EXPECT_EQ(Only("PlayerLives.OnLoseLife").size(), 1u);
}

TEST_F(RunFlow, PickingUpAStarLeavesItsKeysInTheStore) {
    const std::string level = LevelSpawner::i->curLevelInfo->name;
    const int before = g.inGameScore->TotalScore();
    DropOnPlayer("star 1");
    Frames(2);
    // At least one point more, not exactly one, so that other points earned during these frames do
    // not break the test.
    EXPECT_GE(g.inGameScore->TotalScore(), before + 1);  // the star's point counts at once
    EXPECT_TRUE(scene.store().HasKey(SaveKeys::LevelStar(level, 1)));
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Star), 1);
    EXPECT_EQ(Only("Collectible.OnCollect"),
              (std::vector<std::string>{"Collectible.OnCollect Star 1"}));
    // The events were not cleared here, so this also covers the launch and the frames run in
    // SetUp.
    EXPECT_TRUE(Only("PlayerLives.").empty());
}
