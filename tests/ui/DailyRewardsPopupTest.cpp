#include "ui/DailyRewardsPopup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "platform/device/Date.h"
#include "platform/device/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
const Date christmasEve{2025, 12, 24};
const Date christmas{2025, 12, 25};

// One store across launches; each launch creates the popup afresh on the day it is given,
// as the game does once per launch.
class DailyReward : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            events.push_back(std::string(name) +
                             (payload.empty() ? "" : " " + std::string(payload)));
        });
        scene.Start();
    }
    void TearDown() override {
        EventTrace::SetRecorder(nullptr);
        Date::SetToday(std::nullopt);
        Log::SetEcho(true);
    }

    DailyRewardsPopup& LaunchOn(const Date& day) {
        if (popup) scene.Destroy(popup->gameObject());
        Date::SetToday(day);
        Log::Clear();
        GameObject& object = scene.Create("Daily Reward Screen");
        object.SetActive(false);  // created with its settings in place, as the scene builds it
        object.AddComponent<Screen>().Hide();
        popup = &object.AddComponent<DailyRewardsPopup>();
        popup->rewardAllowedText = "Take % shards";
        popup->rewardUnallowedText = "Taken";
        popup->rewardText = &text;
        popup->claimButtonObject = &claim;
        popup->closeButtonObject = &close;
        object.SetActive(true);
        return *popup;
    }
    Store& store() { return scene.store(); }
    bool Shown() const { return popup->gameObject().GetComponent<Screen>()->Shown(); }
    std::vector<std::string> DayLines() const {
        std::vector<std::string> out;
        for (const auto& line : Log::Lines())
            if (line == "same" || line == "not same") out.push_back(line);
        return out;
    }

    Scene scene;
    Label& text = scene.Create("Reward Text").AddComponent<Label>();
    GameObject& claim = scene.Create("Claim");
    GameObject& close = scene.Create("Close");
    DailyRewardsPopup* popup = nullptr;
    std::vector<std::string> events;
};
}  // namespace

TEST_F(DailyReward, AFirstLaunchStoresTheDayAndOffersTheRewardWithNoWayOutButClaiming) {
    LaunchOn(christmasEve).Open();
    EXPECT_EQ(store().GetString(SaveKeys::LastDate), christmasEve.ShortText());
    EXPECT_EQ(DayLines(), std::vector<std::string>{});
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text.text, "Take 50 shards");
    EXPECT_TRUE(claim.ActiveSelf());
    EXPECT_FALSE(close.ActiveSelf());
}

TEST_F(DailyReward, ClaimingBooksTheShardsOnceClosesAndThenShowsTheTakenText) {
    LaunchOn(christmasEve).Open();
    events.clear();
    popup->GetReward();
    EXPECT_EQ(store().GetInt(SaveKeys::Shard, 0), 50);
    EXPECT_TRUE(store().HasKey(SaveKeys::DailyRewardClaimed));
    EXPECT_EQ(events, (std::vector<std::string>{"DailyRewardsPopup.OnClaim",
                                                "DailyRewardsPopup.OnClaimAmount 50"}));
    EXPECT_FALSE(Shown());
    popup->Open();
    EXPECT_EQ(text.text, "Taken");
    EXPECT_FALSE(claim.ActiveSelf());
    EXPECT_TRUE(close.ActiveSelf());
}

// The claim checks the day's flag itself, not only through the hidden claim button: a
// second claim on the same day, in the same launch or the next, pays nothing and says nothing.
TEST_F(DailyReward, ASecondClaimOnTheSameDayPaysNothing) {
    for (bool relaunch : {false, true}) {
        SCOPED_TRACE(relaunch ? "after a relaunch" : "in the same launch");
        store().DeleteAll();
        LaunchOn(christmasEve).Open();
        popup->GetReward();
        ASSERT_EQ(store().GetInt(SaveKeys::Shard, 0), 50);
        if (relaunch) LaunchOn(christmasEve);
        popup->Open();
        events.clear();
        popup->GetReward();
        EXPECT_EQ(store().GetInt(SaveKeys::Shard, 0), 50);
        EXPECT_EQ(events, std::vector<std::string>{});
        EXPECT_FALSE(Shown());
    }
}

// What the statistics hear is what the balance took, never shards the cap kept out.
TEST_F(DailyReward, NearTheCapTheClaimAnnouncesTheShardsItAdded) {
    const struct {
        int balance;
        const char* amount;
    } cases[] = {{9990, "DailyRewardsPopup.OnClaimAmount 9"},
                 {9999, "DailyRewardsPopup.OnClaimAmount 0"}};
    for (const auto& c : cases) {
        store().DeleteKey(SaveKeys::DailyRewardClaimed);
        store().SetInt(SaveKeys::Shard, c.balance);
        LaunchOn(christmasEve).Open();
        events.clear();
        popup->GetReward();
        EXPECT_EQ(store().GetInt(SaveKeys::Shard, 0), 9999);
        EXPECT_EQ(events, (std::vector<std::string>{"DailyRewardsPopup.OnClaim", c.amount}));
    }
}

// Only the texts of the days are compared: any other text is a new day.
TEST_F(DailyReward, ARelaunchOnTheSameDayRefusesAndAnyOtherDayTextAllows) {
    const struct {
        const char* what;
        std::optional<Date> relaunch;  // none: the stored text is made to differ in format
        const char* line;
        bool claimable;
    } cases[] = {
        {"the same day", christmasEve, "same", false},
        {"the next day", christmas, "not same", true},
        {"a date set back", Date{2025, 12, 1}, "not same", true},
        {"another date format", std::nullopt, "not same", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().DeleteAll();
        LaunchOn(christmasEve).GetReward();
        if (!c.relaunch) store().SetString(SaveKeys::LastDate, "24.12.2025");
        LaunchOn(c.relaunch.value_or(christmasEve));
        EXPECT_EQ(DayLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(popup->Claimable(), c.claimable);
        EXPECT_EQ(store().GetString(SaveKeys::LastDate),
                  c.relaunch.value_or(christmasEve).ShortText());
    }
}

TEST_F(DailyReward, AGrantStopsAt9999AndStillCountsAsTaken) {
    const struct {
        int balance;
        int after;
    } cases[] = {{9949, 9999}, {9980, 9999}, {9999, 9999}, {-20, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.balance);
        store().DeleteAll();
        store().SetInt(SaveKeys::Shard, c.balance);
        LaunchOn(christmasEve).GetReward();
        EXPECT_EQ(store().GetInt(SaveKeys::Shard, 0), c.after);
        EXPECT_FALSE(popup->Claimable());
    }
}

// The day is compared at launch only: a game left running past midnight keeps its day.
TEST_F(DailyReward, TheDayDoesNotChangeWhileTheGameRuns) {
    LaunchOn(christmasEve).GetReward();
    Date::SetToday(christmas);
    for (int i = 0; i < 3; i++) scene.Frame(0.1f);
    popup->Open();
    EXPECT_EQ(text.text, "Taken");
}
