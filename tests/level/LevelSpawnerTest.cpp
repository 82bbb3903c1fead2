/*
 * Checks when a run places its path, player and levels, and with what speed. Most tests launch a
 * tall level, start a run, touch the level's end and step time through the wait that follows, then
 * look at what stands in the play area. The spawner's state carries from one end to the next
 * within a run, so the order of touches and waits decides the expected speed. The last test looks
 * instead at the copies waiting in the pool when a run starts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "platform/device/Assets.h"
#include "platform/pool/Pool.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"
#include "tests/level/LevelRun.h"

namespace {
class Spawner : public LevelRun {};
}  // namespace

TEST_F(Spawner, ARunPlacesThePathThePlayerOnItAndTheLevelAtTheirPlaces) {
    Launch(Tall());
    game.InGame();
    GameObject* path = flow.playArea->FindChild("Player Path");
    GameObject* player = flow.playArea->FindChild("Player");
    ASSERT_TRUE(path && player);
    EXPECT_EQ(path->localPosition, (Vec3{0, LevelScene::playerAnchorY, 0}));
    PathNav* nav = player->GetComponent<PathNav>();
    // The navigator must follow the path object placed for this run, so the component is compared
    // by address.
    EXPECT_EQ(nav->path, path->GetComponent<PathInfo>());
    EXPECT_EQ(nav->moveSpd, level->playerMoveSpd);
    ASSERT_EQ(Levels().size(), 1u);
    EXPECT_EQ(ScrollSpd(*Levels()[0]), 1) << "the first level object gets no step";
    EXPECT_NEAR(Levels()[0]->localPosition->y, LevelScene::spawnLineY, 0.11f);
    Seconds(0.5f);
    EXPECT_NEAR(player->localPosition->y, LevelScene::playerAnchorY, 1e-4f)
        << "on its path after the first wait";
}

TEST_F(Spawner, EveryRunGetsAFreshPlayerAndPathAndTheLevelFromThePool) {
    Launch(Tall());
    game.InGame();
    const ObjectHandle firstPlayer = flow.playArea->FindChild("Player")->Handle();
    const ObjectHandle firstLevel = Levels()[0]->Handle();
    game.MainMenu();
    Frames(1);
    game.InGame();
    Frames(1);
    // The player is destroyed between runs, so its old handle resolves to nothing, while the level
    // keeps its handle because the pool hands the same copy out again.
    EXPECT_EQ(scene.Get(firstPlayer), nullptr);
    EXPECT_EQ(Levels()[0]->Handle(), firstLevel) << "the copy the menu put back";
    EXPECT_EQ(scene.pool().RecycledCount(*flow.levelSpawner->curPlayer), 0u);
    EXPECT_EQ(Levels().size(), 1u);
    EXPECT_EQ(flow.playArea->Children().size(), 3u) << "one path, one player, one level";
}

TEST_F(Spawner, TheFirstEndIsFollowedAfterThreeSecondsAndEveryLaterOneAfterOne) {
    Launch(Tall());
    game.InGame();
    TouchEnd(*Levels()[0]);
    EXPECT_TRUE(flow.levelSpawner->firstLevelComplete) << "set when the wait begins";
    // The wait is bracketed: nothing at 2.9 seconds, a level at 3.0. After the second end the same
    // is done with 0.9 and 1.0.
    Seconds(2.9f);
    EXPECT_TRUE(Levels().empty());
    Seconds(0.1f);
    ASSERT_EQ(Levels().size(), 1u);
    TouchEnd(*Levels()[0]);
    Seconds(0.9f);
    EXPECT_TRUE(Levels().empty());
    Seconds(0.1f);
    EXPECT_EQ(Levels().size(), 1u);
}

TEST_F(Spawner, RepetitionsStepUpTheScrollSpeedUpToTheCap) {
    Launch(Tall());
    game.InGame();
    const float steps[] = {0.65f, 1.3f, 1.95f, 2.6f, 3.25f, 3.25f};
    for (float step : steps) {
        TouchEnd(*Levels().back());
        // Three seconds cover both the long first wait and the one-second waits after it.
        Seconds(3);
        ASSERT_EQ(Levels().size(), 1u);
        EXPECT_NEAR(ScrollSpd(*Levels()[0]), 1 + step, 1e-5f);
    }
    // Each repetition adds 0.65 until the fifth, 5 x 0.65 = 3.25, and the sixth stays there. The
    // counter stands one below the number of steps in force, so it ends at 4.
    EXPECT_EQ(flow.levelSpawner->CurScrollSpdAddTimes(), 4);
    // The designers' page gives the same cap.
    std::ifstream page(Assets::Path("levels/README.md"));
    // An unreadable page gives an empty text, which fails the first search below; the second
    // search alone would pass on it.
    const std::string text{std::istreambuf_iterator<char>(page), {}};
    EXPECT_NE(text.find("and 3.25 from the fifth repetition on"), std::string::npos);
    EXPECT_EQ(text.find("adds up to 2.6"), std::string::npos);
}

TEST_F(Spawner, TheBoosterSpeedsUpEveryLevelPlacedWhileItIsHeld) {
    Launch(Tall());
    const std::string booster = SaveKeys::PowerUp(SaveKeys::Booster);
    scene.store().SetInt(booster, 0);
    game.InGame();
    // The booster adds 1 to the speed even though its key holds 0: 1 + 1 = 2 here, and 1 + 0.65 +
    // 1 = 2.65 for the first repetition.
    EXPECT_NEAR(ScrollSpd(*Levels()[0]), 2, 1e-5f);
    TouchEnd(*Levels()[0]);
    Seconds(3);
    EXPECT_NEAR(ScrollSpd(*Levels()[0]), 1 + 0.65f + 1, 1e-5f);
    scene.store().DeleteKey(booster);  // as the end of a run drops it
    // The key is dropped before this touch, so the level placed next gets only its two steps, 1 +
    // 1.3 = 2.3.
    TouchEnd(*Levels()[0]);
    Seconds(1);
    EXPECT_NEAR(ScrollSpd(*Levels()[0]), 1 + 1.3f, 1e-5f);
}

TEST_F(Spawner, ARunWithoutASelectedLevelPlacesNothingAndSaysSoOnce) {
    Launch(Tall());
    LevelSpawner::i->curLevelInfo = nullptr;
    Log::Clear();
    game.InGame();
    // The extra frames would show a message that repeats on every frame.
    Frames(3);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_TRUE(Log::Contains("without a level"));
    EXPECT_TRUE(flow.playArea->Children().empty());
}

TEST_F(Spawner, LeavingForTheMenuDuringTheWaitCancelsThePlacement) {
    Launch(Tall());
    game.InGame();
    TouchEnd(*Levels()[0]);
    Seconds(1);
    game.MainMenu();
    // Two seconds of the wait were left; five give a placement that was not cancelled time to show
    // up.
    Seconds(5);
    EXPECT_TRUE(Levels().empty());
}

TEST_F(Spawner, ARunsEndLeavesAPendingPlacementToHappen) {
    Launch(Tall());
    game.InGame();
    TouchEnd(*Levels()[0]);
    game.EndGame();
    Seconds(3);
    ASSERT_EQ(Levels().size(), 1u);
    const float y = Levels()[0]->localPosition->y;
    Frames(2);
    EXPECT_LT(Levels()[0]->localPosition->y, y)
        << "placed after the end, it scrolls from its enable";
}

TEST_F(Spawner, ARetryStartsAfreshAndItsFirstEndWaitsTheFullThreeSeconds) {
    Launch(Tall());
    game.InGame();
    TouchEnd(*Levels()[0]);
    Seconds(3);
    game.InGame();  // a retry from the end screen: no exit in between
    // Two starts in a row must leave one level and reset the spawner's progress: the first-end
    // flag is false and the step count is 0 again.
    game.InGame();
    Frames(1);
    EXPECT_FALSE(flow.levelSpawner->firstLevelComplete);
    EXPECT_EQ(flow.levelSpawner->CurScrollSpdAddTimes(), 0);
    TouchEnd(*Levels()[0]);
    Seconds(2.9f);
    EXPECT_TRUE(Levels().empty());
    Seconds(0.1f);
    ASSERT_EQ(Levels().size(), 1u);
    EXPECT_NEAR(ScrollSpd(*Levels()[0]), 1.65f, 1e-5f);
    // A placement left over from an earlier start would add a second level in this time.
    Seconds(5);
    EXPECT_EQ(Levels().size(), 1u) << "exactly one placement";
}

// Content lives from the spawn line down to the clean line: a run's start makes as many
// copies of each kind as the level has points for within that span, so play never copies.
TEST_F(Spawner, ARunStartMakesTheCopiesItsLevelCanShowAtOnce) {
    LevelData data = Tall();
    // The first three mines lie close enough to be out together, while 60 and 64 come later as a
    // pair. The most needed at once is therefore three, not the five the level holds.
    for (float y : {0.0f, 4.0f, 8.0f, 60.0f, 64.0f})
        data.spawns.push_back(
            {"mine", ContentKind::Mine, {0, y}, {{&LevelContentSpawner::mineChance, 99}}});
    data.spawns.push_back({"asteroid", ContentKind::Asteroid, {1, 30}, {}});
    data.spawns.push_back({"star 2", ContentKind::Star2, {2, 90}, {}});
    Launch(data);
    auto original = [&](std::string_view name) -> GameObject& {
        for (GameObject* content : flow.levelSpawner->levelContents)
            if (content->name == name) return *content;
        // The lambda returns a reference, so an unknown name has to throw; the test framework
        // reports that as a failure of this test.
        throw std::runtime_error("no template");
    };
    game.InGame();
    const struct {
        const char* name;
        size_t waiting;  // copies made minus the ones out
    } cases[] = {
        {"mine", 3 - 1},  // three within the span, the one on the line already out
        {"asteroid a", 1},    {"asteroid b", 1}, {"asteroid c", 1},  // the point may pick any
        {"star 2", 1},        {"shard", 1},                          // a star may come as a shard
        {"shooting star", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scene.pool().RecycledCount(original(c.name)), c.waiting) << c.name;
}
