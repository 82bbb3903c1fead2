/*
 * Checks which content a spawn point places, at what height it does so, and what that content
 * reports when it reaches the clean line. Most tests read the coming draw from a copy of the
 * scene's random numbers, set a chance relative to it and then enable a point, so the real draw is
 * the one foreseen. That holds only while nothing else draws in between. Events reach the tests
 * through the EventTrace recorder, which the fixture installs and removes around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "level/LevelContentRecycler.h"
#include "level/LevelContentSpawner.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/events/EventTrace.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

namespace {
// A spawner with its two lines and bare content templates, and spawn points that are
// switched on at a chosen height. Draws are foreseen with a copy of the scene's random
// numbers, so each case knows the draw it meets.
class Content : public ::testing::Test {
  protected:
    static constexpr float spawnLine = 5;
    static constexpr float cleanLine = -5;
    static constexpr float dt = 0.1f;

    void SetUp() override {
        GameObject& spawnerObject = scene.Create("LevelSpawner");
        spawner = &spawnerObject.AddComponent<LevelSpawner>();
        spawner->spawnStart = &scene.Create("Spawn Start");
        spawner->spawnStart->localPosition = spawner->spawnStart->localPosition->WithY(spawnLine);
        spawner->spawnClean = &scene.Create("Spawn Clean");
        spawner->spawnClean->localPosition = spawner->spawnClean->localPosition->WithY(cleanLine);
        templates = &scene.Create("Templates");
        // The inactive parent keeps the templates themselves out of play; tests look at the copies
        // spawned from them.
        templates->SetActive(false);
        // There is no "moving asteroid v" in this list, and the test for a kind without a template
        // depends on that.
        for (const char* name : {"Asteroid A", "asteroid b", "asteroid c", "moving asteroid h",
                                 "mine", "shooting star", "star 1", "star 2", "shard"})
            spawner->levelContents.push_back(&scene.Create(name, templates));
        // This name is part of the key under which a collected star is stored, so the star test
        // has to use the same one.
        info.name = "Test";
        spawner->curLevelInfo = &info;
        // Keeps events whose name begins with "Level" and drops the part up to the first dot:
        // "LevelContentRecycler.OnObstaclePass" is stored as "OnObstaclePass". A name without a
        // dot is kept whole, since npos + 1 wraps to 0.
        EventTrace::SetRecorder([this](std::string_view name, std::string_view) {
            if (name.find("Level") == 0) events.emplace_back(name.substr(name.find('.') + 1));
        });
        scene.Start();
    }
    // The recorder captures this fixture, so it must not stay installed once the fixture is
    // destroyed.
    void TearDown() override { EventTrace::SetRecorder(nullptr); }

    // A spawn point named `name`, of the kind the name stands for, at height `y`, with `setup`
    // applied before it is enabled.
    template <class Setup>
    GameObject& Point(const std::string& name, float y, Setup setup) {
        GameObject& point = scene.Create(name);
        // Off before the component is added, so that the spawner is first enabled with its height,
        // kind and chances already set. Enabled earlier, a point on the line could spawn with the
        // defaults.
        point.SetActive(false);
        point.localPosition = point.localPosition->WithY(y);
        LevelContentSpawner& placer = point.AddComponent<LevelContentSpawner>();
        const auto kind = ContentKinds::Find(name);
        EXPECT_TRUE(kind) << name;
        // EXPECT_TRUE records a failure but carries on, so the fallback avoids reading an empty
        // optional.
        placer.kind = kind.value_or(ContentKind::Asteroid);
        setup(placer);
        point.SetActive(true);
        return point;
    }
    // What a spawn point on the line spawns at once: the content's name, or "" for nothing.
    template <class Setup>
    std::string SpawnedBy(const std::string& name, Setup setup) {
        GameObject& point = Point(name, spawnLine, setup);
        // No frame is needed: a point already on the line spawns while it is being enabled inside
        // Point().
        return point.Children().empty() ? "" : point.Children()[0]->name;
    }
    int NextDraw() const {
        // Drawing from a copy leaves the scene's own sequence where it was, so the next real draw
        // gives this same number.
        Random probe = scene.random;
        return probe.Range(0, 100);
    }
    // Draws run from 0 to 99, so a chance of -1 refuses even a draw of 0.
    static void Never(LevelContentSpawner& s) {
        for (int LevelContentSpawner::*c :
             {&LevelContentSpawner::asteroidChance, &LevelContentSpawner::asteroidLoopChance,
              &LevelContentSpawner::moveAsteroidChance,
              &LevelContentSpawner::moveAsteroidLoopChance, &LevelContentSpawner::mineChance,
              &LevelContentSpawner::mineLoopChance, &LevelContentSpawner::shardChance,
              &LevelContentSpawner::shardLoopChance, &LevelContentSpawner::shootingStarChance,
              &LevelContentSpawner::shootingStarLoopChance})
            s.*c = -1;
    }

    Scene scene{7};
    LevelSpawner* spawner = nullptr;
    GameObject* templates = nullptr;
    LevelInfo info;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(Content, AChanceLetsContentThroughOnDrawsUpToAndIncludingIt) {
    struct Case {
        const char* name;
        int LevelContentSpawner::*chance;
        bool looping;
    };
    // The asteroid rows name a variant because a plain asteroid point uses up one draw to pick its
    // variant, and the foreseen number would then not be the one held against the chance.
    const Case cases[] = {
        {"asteroid b", &LevelContentSpawner::asteroidChance, false},
        {"asteroid c", &LevelContentSpawner::asteroidLoopChance, true},
        {"moving asteroid h", &LevelContentSpawner::moveAsteroidChance, false},
        {"moving asteroid h", &LevelContentSpawner::moveAsteroidLoopChance, true},
        {"mine", &LevelContentSpawner::mineChance, false},
        {"mine", &LevelContentSpawner::mineLoopChance, true},
        {"shard", &LevelContentSpawner::shardChance, false},
        {"shard", &LevelContentSpawner::shardLoopChance, true},
        {"shooting star", &LevelContentSpawner::shootingStarChance, false},
        {"shooting star", &LevelContentSpawner::shootingStarLoopChance, true},
    };
    for (const Case& c : cases) {
        // This flag decides which of a kind's two chances counts, the plain one or the looping
        // one. With the other at -1, reading the wrong one spawns nothing.
        spawner->firstLevelComplete = c.looping;
        // With a draw of 42, offset 0 sets the chance to 42 and the content spawns; offset -1 sets
        // it to 41 and nothing does.
        for (int offset : {0, -1}) {
            const int draw = NextDraw();
            const std::string got = SpawnedBy(c.name, [&](LevelContentSpawner& s) {
                Never(s);  // only the setting under test may let it through
                s.*c.chance = draw + offset;
            });
            EXPECT_EQ(got, offset == 0 ? c.name : "")
                << c.name << (c.looping ? " looping" : "") << " draw " << draw;
        }
    }
}

TEST_F(Content, AChanceOf99AlwaysSpawns) {
    for (int k = 0; k < 100; k++)
        EXPECT_EQ(SpawnedBy("mine", [](LevelContentSpawner& s) { s.mineChance = 99; }), "mine");
}

TEST_F(Content, AStarIsAlwaysSpawnedUntilItIsCollectedOrTheRunLoops) {
    struct Case {
        const char* what;
        bool collected;
        bool looping;
        const char* expected;
    };
    const Case cases[] = {
        {"uncollected, whatever the draw", false, false, "star 2"},
        {"collected in an earlier run", true, false, "shard"},
        {"in a repetition", false, true, "shard"},
    };
    for (const Case& c : cases) {
        // Removes the star stored by an earlier case, which would otherwise still count as
        // collected.
        scene.store().DeleteAll();
        // The stored value is 0, yet the star counts as collected: it is the key being there that
        // matters.
        if (c.collected) scene.store().SetInt(SaveKeys::LevelStar("Test", 2), 0);
        spawner->firstLevelComplete = c.looping;
        const bool shard = c.collected || c.looping;
        // The star ignores the chances and appears even with all of them at -1. The shard that
        // takes its place has to win a draw, so here it does not appear.
        EXPECT_EQ(SpawnedBy("Star 2", Never), shard ? "" : "star 2")
            << c.what << " with every chance at never";
        // Read again here, because the spawn above may have used up a draw.
        const int draw = NextDraw();
        // The shard's chance now equals the draw, so it just gets through. A star that is still
        // due comes out as before.
        EXPECT_EQ(SpawnedBy("Star 2",
                            [&](LevelContentSpawner& s) {
                                Never(s);
                                (c.looping ? s.shardLoopChance : s.shardChance) = draw;
                            }),
                  c.expected)
            << c.what;
    }
}

TEST_F(Content, AnAsteroidPointPicksItsVariantBeforeItsChance) {
    for (int k = 0; k < 30; k++) {
        Random probe = scene.random;
        // The first draw picks the variant: 0 to 29 gives A, 30 to 59 gives b, 60 to 99 gives c.
        // The second one is held against the chance.
        const int r = probe.Range(0, 100);
        const std::string variant = r < 30 ? "Asteroid A" : r < 60 ? "asteroid b" : "asteroid c";
        const int b = probe.Range(0, 100);
        // The chance equals the second draw, so the order shows. With r 45 and b 12 the point
        // gives "asteroid b"; were 45 held against the chance of 12, nothing would spawn.
        const std::string got =
            SpawnedBy("ASTEROID", [&](LevelContentSpawner& s) { s.asteroidChance = b; });
        EXPECT_EQ(got, variant) << "r " << r << " then b " << b;
    }
}

TEST_F(Content, AKindWithoutATemplateSpawnsNothingAndDrawsNothing) {
    const int draw = NextDraw();
    // Point() still expects the name to be a known kind, so what is missing here is just the
    // template.
    EXPECT_EQ(SpawnedBy("moving asteroid v", [](LevelContentSpawner&) {}), "");
    // The same number is still next, so the failed spawn took nothing from the sequence and later
    // draws do not shift.
    EXPECT_EQ(NextDraw(), draw);
}

TEST_F(Content, OnlyAShootingStarThatWinsItsDrawIsAnnouncedAndBeforeItAppears) {
    const int draw = NextDraw();
    // One below the draw, so the shooting star loses and no event may be recorded.
    SpawnedBy("shooting star", [&](LevelContentSpawner& s) { s.shootingStarChance = draw - 1; });
    EXPECT_TRUE(events.empty());
    // 99 stands for "not raised". If the event never came, the check for 0 children would fail
    // instead of passing by accident.
    size_t childrenAtRaise = 99;
    GameObject* point = nullptr;
    // Replaces the fixture's recorder, so from here on nothing is added to events.
    EventTrace::SetRecorder([&](std::string_view name, std::string_view) {
        if (name == "LevelContentSpawner.OnShootingStarSpawned" && point)
            childrenAtRaise = point->Children().size();
    });
    // Built by hand because Point() returns only after the spawn, while the recorder needs the
    // pointer during it.
    point = &scene.Create("shooting star");
    point->SetActive(false);
    LevelContentSpawner& placer = point->AddComponent<LevelContentSpawner>();
    placer.kind = ContentKind::ShootingStar;
    placer.shootingStarChance = 99;
    point->SetActive(true);
    EXPECT_EQ(childrenAtRaise, 0u);
    EXPECT_EQ(point->Children().size(), 1u);
}

TEST_F(Content, ASpawnPointWaitsAboveTheSpawnLineAndSpawnsOnIt) {
    // Just 0.01 above the line is enough to hold the point back, even with a chance that wins
    // every draw.
    GameObject& point =
        Point("mine", spawnLine + 0.01f, [](LevelContentSpawner& s) { s.mineChance = 99; });
    scene.Frame(dt);
    EXPECT_TRUE(point.Children().empty());
    // Placed exactly on the line, which shows that the line itself counts as reached.
    point.localPosition = point.localPosition->WithY(spawnLine);
    scene.Frame(0.05f);
    EXPECT_EQ(point.Children().size(), 1u);
}

namespace {
class ContentRecycling : public Content {
  protected:
    GameObject& Spawned(bool obstacle, bool shootingStar, float y) {
        GameObject& original = scene.Create("rock", templates);
        // The flags are set on the template before the spawn, so the copy starts with them.
        // Spawning through the pool also lets the tests see it return there.
        LevelContentRecycler& recycler = original.AddComponent<LevelContentRecycler>();
        recycler.isObstacle = obstacle;
        recycler.isShootingStar = shootingStar;
        return scene.pool().Spawn(original, nullptr, {0, y, 0});
    }
};
}  // namespace

TEST_F(ContentRecycling, ContentAtTheCleanLineGoesBackToThePoolAndReportsWhatItWas) {
    using Events = std::vector<std::string>;
    struct Case {
        bool obstacle, shootingStar;
        Events expected;
    };
    // The two flags work independently. Content with both set reports both events, the obstacle
    // first.
    const Case cases[] = {
        {false, false, {}},
        {true, false, {"OnObstaclePass"}},
        {false, true, {"OnShootingStarPass"}},
        {true, true, {"OnObstaclePass", "OnShootingStarPass"}},
    };
    for (const Case& c : cases) {
        // The recorder only appends, so reports from the previous case would otherwise be compared
        // again.
        events.clear();
        GameObject& content = Spawned(c.obstacle, c.shootingStar, cleanLine + 0.01f);
        scene.Frame(dt);
        EXPECT_TRUE(content.ActiveSelf()) << "above the line";
        // Exactly at the line is low enough to be recycled; 0.01 above it, the content stayed
        // active through a frame.
        content.localPosition = content.localPosition->WithY(cleanLine);
        scene.Frame(0.05f);
        EXPECT_TRUE(content.inPool) << "at the line";
        EXPECT_EQ(events, c.expected);
    }
}

TEST_F(ContentRecycling, ContentThatLeavesBeforeTheLineReportsNothing) {
    GameObject& content = Spawned(true, true, 0);
    scene.pool().Recycle(content);  // collected, exploded or taken with its level
    // Well below the line, at -6, where content still in play would be recycled and report both
    // events.
    content.localPosition = content.localPosition->WithY(cleanLine - 1);
    // Cleared after the recycle, so the check covers just the frame that follows.
    events.clear();
    scene.Frame(dt);
    EXPECT_TRUE(events.empty());
}
