#include <gtest/gtest.h>

#include "platform/pool/Pool.h"
#include "tests/level/LevelRun.h"

namespace {
class Scrolling : public LevelRun {
  protected:
    float Y(GameObject& levelObject) const { return levelObject.localPosition->y; }
    // Whether `levelObject` moved over the next few frames.
    bool Moves(GameObject& levelObject) {
        const float before = Y(levelObject);
        Frames(3);
        return Y(levelObject) < before;
    }
};
}  // namespace

TEST_F(Scrolling, ALevelScrollsDownAtItsSpeedInScaledTime) {
    Launch(Tall(1.5f));
    game.InGame();
    GameObject& levelObject = *Levels()[0];
    const float y = Y(levelObject);
    Seconds(2);
    EXPECT_NEAR(Y(levelObject), y - 3, 1e-3f);
    scene.time.timeScale = 0;
    EXPECT_FALSE(Moves(levelObject)) << "paused";
    scene.time.timeScale = 1;
    EXPECT_NEAR(Y(levelObject), y - 3, 1e-3f) << "goes on from the same place";
    EXPECT_TRUE(Moves(levelObject));
}

TEST_F(Scrolling, ANewRunRecyclesTheOldLevelWhileTheNewOneKeepsScrolling) {
    Launch(Tall());
    game.InGame();
    const ObjectHandle old = Levels()[0]->Handle();
    Frames(2);
    game.InGame();
    Frames(1);
    EXPECT_EQ(scene.Get(old), nullptr);
    ASSERT_EQ(Levels().size(), 1u);
    EXPECT_TRUE(Moves(*Levels()[0]));
}

TEST_F(Scrolling, TheRunsEndStopsEveryLevelAndAReviveRestartsThem) {
    Launch(Tall());
    game.InGame();
    GameObject& levelObject = *Levels()[0];
    game.EndGame();
    EXPECT_FALSE(Moves(levelObject));
    game.Revive();
    EXPECT_TRUE(Moves(levelObject));
}

TEST_F(Scrolling, TheBodyAndThePickupRadiusTouchingTheEndRaiseItOnceAndRemoveTheLevel) {
    Launch(Tall());
    game.InGame();
    GameObject& levelObject = *Levels()[0];
    const ObjectHandle handle = levelObject.Handle();
    TouchEnd(levelObject, Probe(scene, "Untagged"));
    EXPECT_EQ(Count("LevelEndTrigger.OnLevelEndTriggerHit"), 0) << "only the player counts";
    TouchEnd(levelObject, Probe(scene, "Player", "collectiblecollider"));
    TouchEnd(levelObject, playerBody);
    EXPECT_EQ(Count("LevelEndTrigger.OnLevelEndTriggerHit"), 1);
    Frames(1);
    EXPECT_EQ(scene.Get(handle), nullptr);
}

TEST_F(Scrolling, RecyclingALevelReturnsItsContentWholeToThePool) {
    LevelData data = Tall();
    data.spawns.push_back({"mine", {0, 0}, {{&LevelContentSpawner::mineChance, 99}}});
    data.spawns.push_back(
        {"moving asteroid c", {1, 0}, {{&LevelContentSpawner::moveAsteroidChance, 99}}});
    data.spawns.push_back({"asteroid", {-1, 50}, {}});  // far above the line: not spawned yet
    Launch(data);
    game.InGame();
    GameObject& spawns = *Levels()[0]->FindChild("Spawns");
    ASSERT_EQ(spawns.Children()[0]->Children().size(), 1u) << "spawned at once on the line";
    ASSERT_EQ(spawns.Children()[1]->Children().size(), 1u);
    const ObjectHandle spawnPoint = spawns.Children()[0]->Handle();
    game.MainMenu();
    Frames(1);
    EXPECT_EQ(scene.Get(spawnPoint), nullptr) << "spawn points are not the pool's: destroyed";
    for (const char* name : {"mine", "moving asteroid c"}) {
        GameObject* original = nullptr;
        for (GameObject* content : flow.levelSpawner->levelContents)
            if (content->name == name) original = content;
        ASSERT_EQ(scene.pool().RecycledCount(*original), 1u) << name;
        GameObject& again = scene.pool().Spawn(*original, nullptr, {});
        EXPECT_EQ(again.Children().size(), original->Children().size())
            << name << " comes back whole";
    }
}
