/*
 * Runs the statistics manager in a small scene with the classes that raise game events, and checks
 * which counters move and which achievement ids are announced. A test builds Game with its checks,
 * may seed counters in the store, then calls Launch and drives states, input and pickups. The
 * resulting counters are read back from the store, and announcements arrive in heard. An id is
 * heard when a change first reaches its target, and again at menu switches. Run counters clear
 * when a run starts; Total counters do not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelContentRecycler.h"
#include "level/LevelEndTrigger.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/Collectible.h"
#include "player/PlayerLives.h"
#include "progress/EndlessNotifier.h"
#include "progress/InGameScore.h"
#include "stats/StatisticsManager.h"
#include "steering/InputManager.h"

namespace {
using Type = StatisticType;
using Category = StatisticCategory;
using Counters = std::map<std::string, int>;  // "Total DirectionChange" -> value
using Lines = std::vector<std::string>;

std::string Key(Type type, Category category) {
    return SaveKeys::Statistic(StatisticTypeName(type), StatisticCategoryName(category));
}

StatisticCheckData Check(const std::string& id, Type type, Category category, int target) {
    StatisticCheckData check;
    check.id = id;
    check.statisticType = type;
    check.category = category;
    check.target = target;
    return check;
}

// The real classes whose events feed the statistics, a player body to touch pickups and the
// level end with, and the statistics manager, whose announcements land in `heard`.
struct Game {
    // The checks go in before Launch, because the launch already announces those that are reached,
    // such as one with target 0.
    explicit Game(std::vector<StatisticCheckData> checks = {}) {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);  // launches to the main menu
        player.tag = "Player";
        stats.achievementData = std::move(checks);
        StatisticsManager::OnUnlockOnlineAchievement.Subscribe(this, &Game::Hear);
    }
    // The event belongs to the class and outlives each Game. Without this, a later Game's
    // announcements would also call Hear on an object that is gone.
    ~Game() { StatisticsManager::OnUnlockOnlineAchievement.Unsubscribe(this, &Game::Hear); }
    // Separate from the constructor, so a test can seed the store before the manager starts.
    void Launch() {
        scene.Start();
        scene.Frame(0.1f);
    }
    void Hear(const std::string& id) { heard.push_back(id); }

    Store& store() { return scene.store(); }
    int Counter(Type type, Category category) { return store().GetInt(Key(type, category), 0); }
    // A counter at 0 and one that was never stored look the same here: both are left out. Negative
    // values are kept.
    Counters NonZero() {
        Counters out;
        for (Type type : {Type::Total, Type::Run})
            for (int c = 0; c < statisticCategoryCount; c++) {
                const auto category = static_cast<Category>(c);
                if (int value = Counter(type, category))
                    out[std::string(StatisticTypeName(type)) + " " +
                        std::string(StatisticCategoryName(category))] = value;
            }
        return out;
    }
    // Calls the contact handler directly with the player's body, so the test needs no physics step
    // and no matching positions.
    void PickUp(CollectType type, int points) {
        Collectible& pickup = scene.Create("Pickup").AddComponent<Collectible>();
        pickup.type = type;
        pickup.points = points;
        pickup.starNumber = 1;
        pickup.OnContactBegin(body);
    }
    void Pass(bool obstacle) {
        GameObject& content = scene.Create("Content");
        content.localPosition = {0, 3, 0};  // above the clean line: it waits to be passed
        LevelContentRecycler& recycler = content.AddComponent<LevelContentRecycler>();
        recycler.isObstacle = obstacle;
        recycler.isShootingStar = !obstacle;
        recycler.Recycle();
    }

    // Members are initialised in the order of declaration: scene has to come first because the
    // lines below create their objects in it, and player has to come before body.
    Scene scene;
    GameStateManager& states = scene.Create("States").AddComponent<GameStateManager>();
    InputManager& input = scene.Create("Input").AddComponent<InputManager>();
    PlayerLives& lives = scene.Create("Lives").AddComponent<PlayerLives>();
    InGameScore& score = scene.Create("Score").AddComponent<InGameScore>();
    EndlessNotifier& endless = scene.Create("Endless").AddComponent<EndlessNotifier>();
    LevelEndTrigger& levelEnd = scene.Create("Level End").AddComponent<LevelEndTrigger>();
    GameObject& player = scene.Create("Player");
    CircleCollider& body = player.AddComponent<CircleCollider>();
    StatisticsManager& stats = scene.Create("Statistics").AddComponent<StatisticsManager>();
    Lines heard;
};

// Subtracts in its own copy of the later counters. A key found only in before starts at 0 there,
// so a counter that fell from 2 to 0 shows as -2 instead of vanishing. Unchanged counters end at 0
// and are dropped.
Counters Minus(Counters after, const Counters& before) {
    for (const auto& [key, value] : before) after[key] -= value;
    std::erase_if(after, [](const auto& entry) { return entry.second == 0; });
    return after;
}
}  // namespace

TEST(StatisticsCounting, EachEventAddsToItsOwnCountersAndNoOthers) {
    struct Case {
        const char* what;
        std::function<void(Game&)> act;
        Counters added;
    };
    // Each list of added counters is complete: a counter that moves without being named fails its
    // row. The star row therefore also shows that Run StarCount stays untouched.
    const Case cases[] = {
        {"a tap",
         [](Game& g) { g.input.Input(); },
         {{"Total DirectionChange", 1}, {"Run DirectionChange", 1}}},
        {"a shard adds its points to both shard counters",
         [](Game& g) { g.PickUp(CollectType::Shard, 3); },
         {{"Total ShardCollect", 3}, {"Run ShardCollect", 3}}},
        {"a star adds its points to the star count, in total only",
         [](Game& g) { g.PickUp(CollectType::Star, 1); },
         {{"Total StarCount", 1}}},
        {"a run start", [](Game& g) { g.states.InGame(); }, {{"Total TimesPlayed", 1}}},
        {"an obstacle passed",
         [](Game& g) { g.Pass(true); },
         {{"Total AvoidObject", 1}, {"Run AvoidObject", 1}}},
        {"a shooting star passed",
         [](Game& g) { g.Pass(false); },
         {{"Total AvoidStar", 1}, {"Run AvoidStar", 1}}},
        {"the level's end reached",
         [](Game& g) { g.levelEnd.OnContactBegin(g.body); },
         {{"Total LevelComplete", 1}}},
        {"the last life lost", [](Game& g) { g.lives.DepleteLife(); }, {{"Total LevelLose", 1}}},
        {"a revive, with the tap that it replays",
         [](Game& g) { g.states.Revive(); },
         {{"Total Revive", 1}, {"Total DirectionChange", 1}, {"Run DirectionChange", 1}}},
        {"a revive paid with shards",
         [](Game& g) { g.stats.ReviveShardStatistic(); },
         {{"Total ReviveShard", 1}}},
        {"a run left for the menu with its score",
         [](Game& g) {
             g.states.InGame();  // scores its first point at once
             // The switch to the menu brings the point into the Score counters; the run start
             // alone adds only TimesPlayed, as its own row shows.
             g.states.MainMenu();
         },
         {{"Total TimesPlayed", 1}, {"Total Score", 1}, {"Run Score", 1}}},
    };
    for (const Case& c : cases) {
        Game game;
        game.Launch();
        // Taken after the launch, so anything the launch itself counts is not charged to the
        // event.
        const Counters before = game.NonZero();
        c.act(game);
        EXPECT_EQ(Minus(game.NonZero(), before), c.added) << c.what;
    }
}

TEST(StatisticsCounting, CountersClampAtTheirLimitsInsteadOfWrapping) {
    struct Case {
        const char* what;
        int stored;
        int value;
        bool reset;
        int expected;
    };
    const Case cases[] = {
        {"at the top plus one", SaveKeys::statisticMax, 1, false, SaveKeys::statisticMax},
        {"at the bottom minus one", SaveKeys::statisticMin, -1, false, SaveKeys::statisticMin},
        {"a reset beyond the top", 0, 12345678, true, SaveKeys::statisticMax},
        {"a reset beyond the bottom", 5, -12345678, true, SaveKeys::statisticMin},
        {"a stored value at the int limit plus one", 2147483647, 1, false, SaveKeys::statisticMax},
    };
    Game game;
    game.Launch();
    for (const Case& c : cases) {
        // Written straight to the store, so a row can start beyond the limits, as with 2147483647.
        // Adding 1 to that as an int would overflow, which is undefined behaviour in C++.
        game.store().SetInt(Key(Type::Total, Category::Score), c.stored);
        // With reset false the value is added to the stored one; if it replaced it, the first row
        // would end at 1 and not at the top.
        game.stats.SetStatistic(Type::Total, Category::Score, c.value, c.reset);
        EXPECT_EQ(game.Counter(Type::Total, Category::Score), c.expected) << c.what;
    }
}

TEST(StatisticsCounting, ARunStartClearsTheSixRunCountersBeforeCountingTheRun) {
    std::vector<StatisticCheckData> checks{Check("played", Type::Total, Category::TimesPlayed, 1)};
    Lines expected;
    for (Category category : StatisticsManager::runCategories) {
        const std::string id = "run " + std::string(StatisticCategoryName(category));
        checks.push_back(Check(id, Type::Run, category, 0));
        expected.push_back(id);
    }
    // Heard last although it is first in checks: the ids follow the order in which the counters
    // change, and the run is counted after the six are cleared.
    expected.push_back("played");
    Game game(checks);
    // Below the run checks' target 0, so that only the clearing reaches them.
    for (Category category : StatisticsManager::runCategories)
        game.store().SetInt(Key(Type::Run, category), -1);
    // Announces nothing, as -1 is short of 0 and TimesPlayed is short of 1. The run start then
    // lifts each run counter from -1 to 0, which meets its target.
    game.Launch();
    game.states.InGame();
    EXPECT_EQ(game.heard, expected);
    EXPECT_EQ(game.NonZero(), (Counters{{"Total TimesPlayed", 1}}));
}

TEST(StatisticsCounting, ARunsCountersLastUntilTheNextRunStarts) {
    Game game;
    game.Launch();
    game.states.InGame();
    game.input.Input();
    // Neither the end of the run nor the menu clears the tap counter. The next InGame takes it
    // from 1 to 0, while the total stays at 1.
    game.states.EndGame();
    game.states.MainMenu();
    EXPECT_EQ(game.Counter(Type::Run, Category::DirectionChange), 1);
    game.states.InGame();
    EXPECT_EQ(game.Counter(Type::Run, Category::DirectionChange), 0);
    EXPECT_EQ(game.Counter(Type::Total, Category::DirectionChange), 1);
}

TEST(StatisticsCounting, AReachedTargetDoesNotEarnAHigherOneOnTheSameCounter) {
    Game game({Check("ten", Type::Total, Category::AvoidObject, 10),
               Check("five", Type::Total, Category::AvoidObject, 5)});
    // One short of five, so the launch is silent and a single pass reaches 5. Ten shares this
    // counter and must stay unreached, at the menu switch too.
    game.store().SetInt(Key(Type::Total, Category::AvoidObject), 4);
    game.Launch();
    game.Pass(true);
    EXPECT_EQ(game.heard, (Lines{"five"}));
    game.heard.clear();
    game.states.LevelSelect();
    EXPECT_EQ(game.heard, (Lines{"five"}));
    game.heard.clear();
    // Takes the counter from 5 to 10. Five is not heard again, since a counter change announces
    // only targets newly reached.
    for (int k = 0; k < 5; k++) game.Pass(true);
    EXPECT_EQ(game.heard, (Lines{"ten"}));
}

TEST(StatisticsCounting, OneChangePastSeveralTargetsAnnouncesEachOfThemOnce) {
    Game game({Check("high", Type::Run, Category::Score, 1000),
               Check("low", Type::Run, Category::Score, 10)});
    game.Launch();
    // One step from 0 to 1500 passes both targets. A marker of 1000 on the shared counter covers
    // 10 as well, yet low, which comes second in the list, still has to be heard.
    game.stats.SetStatistic(Type::Run, Category::Score, 1500);
    // Both targets are already reached, so this change must add nothing to heard.
    game.stats.SetStatistic(Type::Run, Category::Score, 1);
    EXPECT_EQ(game.heard, (Lines{"high", "low"}));
}

TEST(StatisticsCounting, ARunAchievementStaysReachedAfterTheNextRunStartWithoutRepeatingOnTaps) {
    Game game({Check("taps", Type::Run, Category::DirectionChange, 3)});
    game.Launch();
    game.states.InGame();
    for (int k = 0; k < 3; k++) game.input.Input();
    EXPECT_EQ(game.heard, (Lines{"taps"}));
    game.heard.clear();
    game.states.InGame();  // a retry: the menu switch comes before the counters clear
    EXPECT_EQ(game.heard, (Lines{"taps"}));
    game.heard.clear();
    // The run counter climbs from 0 to 3 a second time, but the target was reached in the run
    // before, so the taps stay silent.
    for (int k = 0; k < 3; k++) game.input.Input();
    EXPECT_TRUE(game.heard.empty());
    game.states.LevelSelect();
    EXPECT_EQ(game.heard, (Lines{"taps"}));
}

TEST(StatisticsCounting, EveryMenuSwitchAnnouncesEveryReachedAchievementAgain) {
    Game game({Check("welcome", Type::Total, Category::TimesPlayed, 0),
               Check("first run", Type::Total, Category::TimesPlayed, 1),
               Check("first tap", Type::Total, Category::DirectionChange, 1),
               Check("far off", Type::Total, Category::DirectionChange, 1000)});
    game.Launch();
    EXPECT_EQ(game.heard, (Lines{"welcome"})) << "target 0 is reached with no play at all";
    game.states.InGame();
    game.input.Input();
    game.heard.clear();
    // The second round goes from LevelSelect to LevelSelect with no counter changed, and still
    // announces everything reached, in list order. The check for 1000 taps stays out, with one tap
    // counted.
    for (int k = 0; k < 2; k++) {
        game.states.LevelSelect();
        EXPECT_EQ(game.heard, (Lines{"welcome", "first run", "first tap"}));
        game.heard.clear();
    }
}
