/*
 * Checks what the built scene is made of: the list of levels, the content templates, the player
 * and the level object, and then that a level ridden to its end gives way to its next repetition.
 * The first test builds a whole GameScene of its own, while the rest use the flow set up by
 * LevelRun, whose spawner holds the templates and the current player. Structure is read straight
 * from the objects; where movement or the end trigger matters, a test launches a level and lets
 * frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelContentRecycler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/pool/Pool.h"
#include "platform/render/SpriteRenderer.h"
#include "scene/GameScene.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"
#include "tests/level/LevelRun.h"

namespace {
class LevelSceneBuild : public LevelRun {
  protected:
    GameObject& Content(const std::string& name) {
        for (GameObject* content : flow.levelSpawner->levelContents)
            if (content->name == name) return *content;
        // A reference has to be returned even for an unknown name. ADD_FAILURE marks the test as
        // failed but does not stop it, so the caller goes on with the templates object instead.
        ADD_FAILURE() << "no template " << name;
        return *flow.templates;
    }
};
}  // namespace

TEST(GameSceneLevels, TheShippedLevelsFillTheLevelSelectInOrder) {
    Log::SetEcho(false);
    Scene scene;
    GameScene g = GameScene::Build(scene);
    scene.Start();
    // Echo comes back on before the first check, because a failing ASSERT leaves the test at once
    // and would otherwise keep the log silent for the tests after it.
    Log::SetEcho(true);
    EXPECT_TRUE(g.dataFaults.empty());
    ASSERT_EQ(g.level.levels.size(), 15u);
    EXPECT_EQ(g.level.levelSpawner, LevelSpawner::i);
    ASSERT_TRUE(g.screens.levelSelectUI);
    ASSERT_EQ(g.screens.levelSelectUI->levels.size(), 15u);
    EXPECT_EQ(g.screens.levelSelectUI->levels[0]->name, "Tent");
    EXPECT_EQ(g.screens.levelSelectUI->levels[14]->name, "Mobius");
    // This compares pointers, so the select screen must show the very level objects the game
    // plays, not equal copies.
    EXPECT_EQ(g.screens.levelSelectUI->levels[14], g.level.levels[14].get());
}

TEST_F(LevelSceneBuild, EveryContentTemplateCarriesItsNameAndWhatItsPassingCounts) {
    struct Case {
        const char* name;
        bool obstacle, shootingStar;
    };
    // The rows stand in the order of levelContents, since row k is compared with template k: row
    // 9, the shooting star, must be the tenth template. A template that is added or moved needs
    // the same change here.
    const Case cases[] = {
        {"asteroid a", true, false},
        {"asteroid b", true, false},
        {"asteroid c", true, false},
        {"moving asteroid h", true, false},
        {"moving asteroid v", true, false},
        {"moving asteroid dr", true, false},
        {"moving asteroid dl", true, false},
        {"moving asteroid c", true, false},
        {"mine", true, false},
        {"shooting star", false, true},
        {"star 1", false, false},
        {"star 2", false, false},
        {"star 3", false, false},
        {"star 4", false, false},
        {"star 5", false, false},
        {"shard", false, false},
    };
    // Stops the test on a different count, so the loop below cannot index past the end of
    // levelContents.
    ASSERT_EQ(flow.levelSpawner->levelContents.size(), std::size(cases));
    for (size_t k = 0; k < std::size(cases); k++) {
        GameObject& content = *flow.levelSpawner->levelContents[k];
        EXPECT_EQ(content.name, cases[k].name);
        LevelContentRecycler* recycler = content.GetComponent<LevelContentRecycler>();
        ASSERT_TRUE(recycler) << content.name;
        EXPECT_EQ(recycler->isObstacle, cases[k].obstacle) << content.name;
        EXPECT_EQ(recycler->isShootingStar, cases[k].shootingStar) << content.name;
        EXPECT_TRUE(content.GetComponentInChildren<SpriteRenderer>()) << content.name;
        EXPECT_TRUE(content.GetComponentInChildren<Collider>()) << content.name;
    }
    GameObject* explosion = Content("mine").FindChild("Explosion");
    ASSERT_TRUE(explosion);
    EXPECT_EQ(explosion->GetComponent<CircleCollider>()->radius, 1.1f);
    // The explosion is part of the mine from the start but switched off, so a fresh mine has
    // neither its blast collider nor its blast picture active.
    EXPECT_FALSE(explosion->GetComponent<CircleCollider>()->Enabled());
    EXPECT_FALSE(explosion->GetComponent<SpriteRenderer>()->Enabled());
}

TEST_F(LevelSceneBuild, AMovingAsteroidRidesThePathOfItsOwnCopy) {
    Launch(Tall());
    for (const char* name : {"moving asteroid h", "moving asteroid c"}) {
        GameObject& copy = scene.pool().Spawn(Content(name), flow.playArea, {0, 0, 0});
        PathNav* nav = copy.FindChild("Asteroid")->GetComponent<PathNav>();
        // The pointer must lead to the Path child of this copy. If it still led to the template's
        // path, copies would share one path instead of each following its own.
        EXPECT_EQ(nav->path, copy.FindChild("Path")->GetComponent<PathInfo>()) << name;
        EXPECT_TRUE(nav->disableRecycle && nav->autoActivate && nav->localSpacePath) << name;
        Seconds(0.5f);
        EXPECT_NE(copy.FindChild("Asteroid")->localPosition, (Vec3{0, 0, 0}))
            << name << " moves on its own";
    }
}

TEST_F(LevelSceneBuild, ThePlayerIsTheCatOnItsPathWithBodyAndPickupRadius) {
    GameObject& player = *flow.levelSpawner->curPlayer;
    EXPECT_EQ(player.name, "Player");
    EXPECT_EQ(player.tag, "Player");
    PathNav* nav = player.GetComponent<PathNav>();
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->inputAction, InputAction::Reverse);
    EXPECT_TRUE(nav->affectedByHold);
    EXPECT_TRUE(player.GetComponent<CircleCollider>() && player.GetComponent<Rigidbody2D>());
    // Starting at -1 lets the first part have order 0. The comparison is strict, so two parts with
    // equal orders fail.
    int lastOrder = -1;
    for (const char* part : {"Jetpack", "Body", "Headgear"}) {
        SpriteRenderer* sprite = player.FindChild(part)->GetComponent<SpriteRenderer>();
        EXPECT_GT(sprite->sortingOrder, lastOrder) << part << " draws over the one before";
        lastOrder = sprite->sortingOrder;
    }
    EXPECT_FALSE(player.FindChild("LifeSupport")->GetComponent<SpriteRenderer>()->Enabled());
    GameObject& pickup = *player.FindChild("PickupRadius");
    // The pickup radius carries the same tag as the body, so one player brings two tagged
    // colliders to whatever it meets. The ride to the level end below checks that this still
    // counts as one hit.
    EXPECT_EQ(pickup.tag, "Player");
    EXPECT_EQ(pickup.layer, "collectiblecollider");
    EXPECT_TRUE(pickup.GetComponent<CircleCollider>());
}

TEST_F(LevelSceneBuild, TheLevelObjectHoldsItsSpawnPointsAndItsEndTwoLevelsDown) {
    LevelData data = Tall(1, 30);
    // The chance is given as a member pointer with a value; the check of mineChance below shows
    // that the 10 arrived in that very field of the spawn point.
    data.spawns.push_back(
        {"mine", ContentKind::Mine, {0.5f, 3}, {{&LevelContentSpawner::mineChance, 10}}});
    Launch(data);
    GameObject& levelObject = *level->level;
    GameObject& point = *levelObject.FindChild("Spawns")->FindChild("mine");
    EXPECT_EQ(point.localPosition, (Vec3{0.5f, 3, 0}));
    EXPECT_EQ(point.GetComponent<LevelContentSpawner>()->mineChance, 10);
    GameObject& end = *levelObject.FindChild("End");
    EXPECT_EQ(end.localPosition->y, 30);
    GameObject& trigger = *end.FindChild("End Trigger");
    EXPECT_TRUE(trigger.GetComponent<LevelEndTrigger>() && trigger.GetComponent<BoxCollider>());
    EXPECT_GT(trigger.GetComponent<BoxCollider>()->size.x, 5.6f) << "wider than the field";
    EXPECT_TRUE(end.FindChild("Level End")->GetComponent<SpriteRenderer>());
}

TEST_F(LevelSceneBuild, ThePlayerRidingIntoTheEndOfTheTestLevelStartsTheNextRepetition) {
    select.levels = {flow.levels[0].get()};
    level = flow.levels[0];
    scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
    scene.Start();
    scene.Frame(dt);
    select.SelectLevel();
    game.InGame();
    // The limit of 150 frames keeps a ride that misses the trigger from looping forever; the count
    // is then 0 and the next check fails.
    int frames = 0;
    while (Count("LevelEndTrigger.OnLevelEndTriggerHit") == 0 && frames++ < 150) scene.Frame(dt);
    EXPECT_EQ(Count("LevelEndTrigger.OnLevelEndTriggerHit"), 1)
        << "the body and the pickup radius count once";
    EXPECT_GT(Count("LevelContentRecycler.OnObstaclePass"), 0) << "content got past the player";
    EXPECT_GT(Count("LevelContentSpawner.OnShootingStarSpawned"), 0);
    Frames(1);
    EXPECT_TRUE(Levels().empty());
    // The old level is already gone one frame after the hit, but its successor takes a while, so
    // the test waits before it expects exactly one level.
    Seconds(3);
    EXPECT_EQ(Levels().size(), 1u);
}
