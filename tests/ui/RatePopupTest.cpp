/*
 * Checks the rate prompt and its shard reward by playing through the level flow. A completed level
 * followed by a return to the menu opens the prompt, while a call to the services bridge pays the
 * reward. Both paths share the scene's store, whose keys carry the prompt's and the rating's past
 * from one step to the next. Each test therefore calls LaunchWith first, then drives the game and
 * reads the screen, label, store or recorded events.
 */
#include "ui/RatePopup.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "services/APICaller.h"
#include "stats/StatisticsManager.h"
#include "tests/level/LevelRun.h"

namespace {
// The real level flow with the rate prompt on its own screen and the services bridge whose
// rate operation the prompt's button calls.
class Rate : public LevelRun {
  protected:
    void SetUp() override {
        LevelRun::SetUp();
        // Starts hidden, so a later Shown() can only come from the prompt being opened.
        screen.Hide();
        popup.rateDialogue = &dialogue;
        popup.rateText = "Rate us for % shards";
    }
    // `stored` is what earlier launches left in the store.
    void LaunchWith(const std::function<void(Store&)>& stored = {}) {
        // Seeded before Launch so that startup already sees the keys. The default argument is an
        // empty function, and calling that would throw.
        if (stored) stored(scene.store());
        Launch(Tall());
    }
    void ReachLevelEnd() {
        game.InGame();
        TouchEnd(*Levels().back());
    }
    bool Shown() const { return screen.Shown(); }
    int Balance() { return scene.store().GetInt(SaveKeys::Shard, 0); }

    // Members initialise in declaration order, so this object must stay above the two components
    // added to it.
    GameObject& popupObject = scene.Create("Rate Screen");
    Screen& screen = popupObject.AddComponent<Screen>();
    RatePopup& popup = popupObject.AddComponent<RatePopup>();
    Label& dialogue = scene.Create("Rate Text").AddComponent<Label>();
    APICaller& api = scene.Create("APICaller").AddComponent<APICaller>();
};
}  // namespace

TEST_F(Rate, TheFirstCompletedLevelOpensThePromptAtTheNextReturnToTheMenuOnly) {
    LaunchWith();
    ReachLevelEnd();
    game.EndGame();
    game.InGame();  // a retry from the end screen is no return to the menu
    EXPECT_FALSE(Shown());
    game.MainMenu();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(dialogue.text, "Rate us for 50 shards");
    EXPECT_TRUE(scene.store().HasKey(SaveKeys::FirstRatePrompt));
}

TEST_F(Rate, ManyLevelEndsBeforeTheMenuOpenThePromptOnceAndNeverAgain) {
    LaunchWith();
    ReachLevelEnd();
    Seconds(3.5f);  // the repetition is placed
    TouchEnd(*Levels().back());
    game.MainMenu();
    // Two exits confirm that both level ends counted, so the single prompt below is not just the
    // result of a single end.
    EXPECT_EQ(Count("GameStateManager.OnGameExit"), 2);
    EXPECT_TRUE(Shown());
    popup.Close();
    ReachLevelEnd();
    game.MainMenu();
    EXPECT_FALSE(Shown());
}

TEST_F(Rate, OpeningFromAButtonEndsTheAutomaticPrompt) {
    LaunchWith();
    popup.Open();
    popup.Close();
    ReachLevelEnd();
    game.MainMenu();
    EXPECT_FALSE(Shown());
}

class RateLaterLaunch : public Rate, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(RateLaterLaunch, AnEarlierPromptOrRatingKeepsTheAutomaticPromptFromArming) {
    // The stored value is 0, so the key's presence alone must hold the prompt back.
    LaunchWith([](Store& store) { store.SetInt(GetParam(), 0); });
    ReachLevelEnd();
    game.MainMenu();
    EXPECT_FALSE(Shown());
}

INSTANTIATE_TEST_SUITE_P(Keys, RateLaterLaunch,
                         ::testing::Values(SaveKeys::FirstRatePrompt, SaveKeys::Rated),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Rate, OnlyTheFirstRatingIsRewardedAndTheClampHoldsAt9999) {
    const struct {
        int balance;
        int after;
        int counted;  // the shards the statistics hear of: only what the balance took
    } cases[] = {{0, 50, 50}, {9960, 9999, 39}, {9999, 9999, 0}};
    scene.Create("StatisticsManager").AddComponent<StatisticsManager>();
    const std::string counter = SaveKeys::Statistic("Total", "ShardCollect");
    LaunchWith();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        // Without this, the previous case's rating would make this one a repeat and nothing would
        // be granted.
        scene.store().DeleteKey(SaveKeys::Rated);
        scene.store().SetInt(SaveKeys::Shard, c.balance);
        events.clear();
        // The counter runs on across the cases (50, then 89), so each case compares the
        // difference.
        const long long countedBefore = scene.store().GetInt(counter, 0);
        api.Rate();
        EXPECT_EQ(Balance(), c.after);
        EXPECT_EQ(scene.store().GetInt(counter, 0) - countedBefore, c.counted);
        EXPECT_EQ(Count("RatePopup.OnRateRewardGiven"), 1);
        EXPECT_EQ(Count("RatePopup.OnRateRewardGivenAmount"), 1);
        api.Rate();
        EXPECT_EQ(Balance(), c.after);
        EXPECT_EQ(Count("RatePopup.OnRateRewardGiven"), 1) << "a second rating raised again";
    }
}

TEST_F(Rate, AfterARatingThePromptSaysSoAndGrantsNothingMore) {
    LaunchWith();
    api.Rate();
    popup.Open();
    EXPECT_EQ(dialogue.text, "You already rate, Continue?");
    // Read after the first rating, so the check covers only what a second one adds.
    const int balance = Balance();
    api.Rate();
    EXPECT_EQ(Balance(), balance);
}
