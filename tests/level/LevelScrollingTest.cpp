/*
 * Checks how a placed level moves and how it leaves and re-enters play: scrolling, pausing,
 * stopping at a run's end, restarting on a revive, and going back to the pool. Each test launches
 * level data, starts a run with InGame, steps time with Frames or Seconds, and then reads
 * positions, hit counts and pool state. Objects that may be recycled are followed by handle, so a
 * test can tell a pooled copy from a destroyed one.
 */
#include <gtest/gtest.h>

#include "platform/pool/Pool.h"
#include "tests/level/LevelRun.h"

namespace {
class Scrolling : public LevelRun {
  protected:
    float Y(GameObject& levelObject) const { return levelObject.localPosition->y; }
    // Whether `levelObject` moved over the next few frames.
    bool Moves(GameObject& levelObject) {
        // Only a strictly lower y counts, so an object that stands still or rises gives false. The
        // call itself advances the scene by three frames, so a position read before it is out of
        // date afterwards.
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
    // At 1.5 units a second, 2 seconds of play take y down by 3.
    EXPECT_NEAR(Y(levelObject), y - 3, 1e-3f);
    scene.time.timeScale = 0;
    EXPECT_FALSE(Moves(levelObject)) << "paused";
    scene.time.timeScale = 1;
    // No frame has run since the time scale went back to 1, so the distance must still be those
    // first 3 units.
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
    ASSERT_NE(scene.Get(old), nullptr);
    EXPECT_TRUE(scene.Get(old)->inPool) << "kept for the next repetition";
    ASSERT_EQ(Levels().size(), 1u);
    EXPECT_NE(Levels()[0]->Handle(), old);
    EXPECT_TRUE(Moves(*Levels()[0]));
}

TEST_F(Scrolling, TheRunsEndStopsEveryLevelAndAReviveRestartsThem) {
    Launch(Tall());
    game.InGame();
    GameObject& levelObject = *Levels()[0];
    game.EndGame();
    EXPECT_FALSE(Moves(levelObject));
    game.Revive();
    // The same object is watched before and after, so the revive has to restart this copy and not
    // merely place another.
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
    // The pickup radius has already raised the end, so the body's touch straight after it must
    // leave the count at 1. No frame runs before the checks that follow, so the level has to go
    // during the touch itself.
    TouchEnd(levelObject, playerBody);
    EXPECT_EQ(Count("LevelEndTrigger.OnLevelEndTriggerHit"), 1);
    EXPECT_TRUE(Levels().empty()) << "gone at once";
    ASSERT_NE(scene.Get(handle), nullptr);
    EXPECT_TRUE(levelObject.inPool);
}

// The next repetition reuses the copy the end took away: it must come back as a fresh one
// would, at the template's speed plus its step, its end armed again, and its spawn points
// spawning anew.
TEST_F(Scrolling, AReusedLevelCopyComesBackLikeAFreshOne) {
    LevelData data = Tall();
    data.spawns.push_back(
        {"mine",
         ContentKind::Mine,
         {0, 0},
         {{&LevelContentSpawner::mineChance, 99}, {&LevelContentSpawner::mineLoopChance, 99}}});
    Launch(data);
    game.InGame();
    GameObject& first = *Levels()[0];
    GameObject& point = *first.FindChild("Spawns")->Children()[0];
    ASSERT_EQ(point.Children().size(), 1u) << "spawned on the line";
    const float startY = first.localPosition->y;
    Seconds(1);
    TouchEnd(first);
    // The first end of a run is followed by a three-second wait before the next level is placed.
    Seconds(3);
    ASSERT_EQ(Levels().size(), 1u);
    GameObject& again = *Levels()[0];
    EXPECT_EQ(&again, &first) << "the same copy, from the pool";
    EXPECT_NEAR(ScrollSpd(again), 1 + 0.65f, 1e-5f) << "one step up from the template";
    EXPECT_NEAR(again.localPosition->y, startY, 0.1f) << "placed where a level starts";
    EXPECT_EQ(point.Children().size(), 1u) << "one mine again, the old one back in its pool";
    TouchEnd(again);
    EXPECT_EQ(Count("LevelEndTrigger.OnLevelEndTriggerHit"), 2) << "the end fires again";
}

TEST_F(Scrolling, RecyclingALevelReturnsItsContentWholeToThePool) {
    LevelData data = Tall();
    data.spawns.push_back(
        {"mine", ContentKind::Mine, {0, 0}, {{&LevelContentSpawner::mineChance, 99}}});
    data.spawns.push_back({"moving asteroid c",
                           ContentKind::MovingAsteroidC,
                           {1, 0},
                           {{&LevelContentSpawner::moveAsteroidChance, 99}}});
    data.spawns.push_back(
        {"asteroid", ContentKind::Asteroid, {-1, 50}, {}});  // far above the line: not spawned yet
    Launch(data);
    game.InGame();
    GameObject& spawns = *Levels()[0]->FindChild("Spawns");
    ASSERT_EQ(spawns.Children()[0]->Children().size(), 1u) << "spawned at once on the line";
    ASSERT_EQ(spawns.Children()[1]->Children().size(), 1u);
    const ObjectHandle spawnPoint = spawns.Children()[0]->Handle();
    game.MainMenu();
    Frames(1);
    ASSERT_NE(scene.Get(spawnPoint), nullptr) << "spawn points go with the level's copy";
    EXPECT_TRUE(spawns.Children()[0]->Children().empty()) << "their content taken out";
    for (const char* name : {"mine", "moving asteroid c"}) {
        GameObject* original = nullptr;
        for (GameObject* content : flow.levelSpawner->levelContents)
            if (content->name == name) original = content;
        ASSERT_EQ(scene.pool().RecycledCount(*original), 1u) << name;
        GameObject& again = scene.pool().Spawn(*original, nullptr, {});
        // Content that lost a part on its way to the pool would have fewer children than its
        // template.
        EXPECT_EQ(again.Children().size(), original->Children().size())
            << name << " comes back whole";
    }
}
