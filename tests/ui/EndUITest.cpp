/*
 * Drives whole runs through the game's own state manager and menus, then checks what the end
 * screen offers, counts and shows. A test launches the game once, starts a run, ends it, and from
 * there taps revive, retry or menu to see what carries over into a revived run and what a new run
 * resets. The fixture keeps the game, the store and the recorded events for the whole test, so
 * tests that loop over cases put balances, counters and events back themselves before they
 * measure.
 */
#include "ui/EndUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SaveKeys.h"
#include "level/LevelEndTrigger.h"
#include "level/LevelInfo.h"
#include "platform/physics/CircleCollider.h"
#include "platform/render/Sprite.h"
#include "platform/store/Store.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "player/Collectible.h"
#include "scene/ScreenKit.h"
#include "tests/ui/MenuGame.h"

namespace {
// Runs of the first shipped level, ended by hand, read from the real end screen.
class EndScreen : public MenuGame {
  protected:
    // The budget goes in between Build, which makes the end screen, and Start, so the game already
    // has it when it starts. Calling this twice in a test would build a second game on the same
    // fixture.
    void Launch(int revivesPerRun = 1) {
        Build();
        g.screens.endUI->revivesPerRun = revivesPerRun;
        Start();
    }
    void StartRun() {
        g.gameStateManager->LevelSelect();
        g.screens.levelSelectUI->SelectLevel();
        g.gameStateManager->InGame();
        Settle(10);  // a second of play: the score is above 0
    }
    // Settles after the end, so delayed parts such as the score are in place when a test reads
    // them. Tests that look at the first moments of the end screen call EndGame directly instead.
    void EndRun() {
        g.gameStateManager->EndGame();
        Settle();
    }
    // True needs both buttons, so false may still leave one of them showing. Tests that expect
    // both gone also look at the buttons one by one.
    bool ReviveOffered() {
        return Find("Revive Video Button").ActiveSelf() && Find("Revive Shard Button").ActiveSelf();
    }
    int cost() const { return g.screens.endUI->reviveShardCost; }
    // Taps delivered in one frame, each where its button is, as fast fingers give them; a tap
    // lands on whatever is on top at that spot by then.
    void TapInOneFrame(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The centre is looked up right before its own tap, because an earlier tap may have
            // changed the screen. A failed ASSERT leaves this helper alone, and the calling test
            // carries on.
            const auto centre = ui.CentreOf(Find(name));
            ASSERT_TRUE(centre.has_value()) << name;
            ui.PointerDown(*centre);
            ui.PointerUp(*centre);
        }
        // No frame runs between the taps. Settling inside the loop would let a video answer before
        // the second tap, and the race under test would be gone.
        Settle();
    }
    // An absent counter reads as 0, which is why deleting the key is enough to reset it.
    int Stat(const char* category) {
        return scene.store().GetInt(SaveKeys::Statistic("Total", category), 0);
    }
    // A player's touch of a pickup of the test's own, or of a level end.
    void Touch(Component& touched) {
        // One tagged collider is made on first use and shared by later touches. The contact is
        // reported by a direct call, so neither positions nor a physics step matter.
        if (!toucher) {
            GameObject& player = scene.Create("Test Toucher");
            player.tag = "Player";
            toucher = &player.AddComponent<CircleCollider>();
        }
        touched.OnContactBegin(*toucher);
    }
    void PickUp(CollectType type) {
        Collectible& pickup = scene.Create("Test Pickup").AddComponent<Collectible>();
        pickup.type = type;
        pickup.starNumber = 5;  // not a slot of the shipped first level
        Touch(pickup);
    }
    void ReachLevelEnd() { Touch(scene.Create("Test Level End").AddComponent<LevelEndTrigger>()); }
    const Label& Title() { return *g.screens.endUI->title; }
    float Top(const std::string& name) {
        return Find(name).GetComponent<RectTransform>()->anchoredPosition.y;
    }

    CircleCollider* toucher = nullptr;
};

// Taps in order, then what they must add up to: revives in total, how many were paid by video and
// by shards, and the shards taken.
struct SameFrameCase {
    std::vector<std::string> taps;
    int revives, reviveAd, reviveShard;
    int shardsSpent;
};
// The first revive tapped wins and sets the way of paying. The 30 is written out rather than read
// from cost(), so a new revive price means changing these rows; from a balance of 100 they expect
// 70 left.
const SameFrameCase sameFrameCases[] = {
    {{"Revive Video Button", "Revive Shard Button"}, 1, 1, 0, 0},
    {{"Revive Video Button", "Revive Video Button"}, 1, 1, 0, 0},
    {{"Revive Shard Button", "Revive Video Button"}, 1, 0, 1, 30},
    {{"Revive Shard Button", "Revive Shard Button"}, 1, 0, 1, 30},
    // A video's reward that comes after the end was left revives nothing.
    {{"Revive Video Button", "Retry Button"}, 0, 0, 0, 0},
    {{"Revive Video Button", "End Menu Button"}, 0, 0, 0, 0},
};

struct OfferCase {
    const char* what;
    int revivesPerRun;
    int shardsBelowCost;  // the balance is the cost less this
    std::string title, question;
    bool revivesShown, shardReviveUsable;
    float shardReviveAlpha;
};
// The title never says the opposite of the offer under it.
const OfferCase offerCases[] = {
    {"a revive left, exactly the cost", 1, 0, "Out of Lives", "Continue?", true, true, 1},
    {"a revive left, a shard short", 1, 1, "Out of Lives", "Continue?", true, false, 0.25f},
    {"no revives in a run", 0, 0, "Game Over", "Try again?", false, false, 0.25f},
};
}  // namespace

TEST_F(EndScreen, TheQuestionAndTheRevivesFollowTheBudgetAndTheBalance) {
    for (const OfferCase& c : offerCases) {
        SCOPED_TRACE(c.what);
        // The game is launched for the first row alone; later rows reuse it and just change the
        // budget before their run starts.
        if (!g.screens.endUI) Launch(c.revivesPerRun);
        g.screens.endUI->revivesPerRun = c.revivesPerRun;
        StartRun();
        // Set before the run ends, so the balance is in place when the end screen opens. At a cost
        // of 30, one shard short means 29: the button shows, but faded and unusable.
        scene.store().SetInt(SaveKeys::Shard, cost() - c.shardsBelowCost);
        EndRun();
        EXPECT_EQ(Title().text, c.title);
        EXPECT_EQ(Text("Continue Text"), c.question);
        EXPECT_EQ(ReviveOffered(), c.revivesShown);
        EXPECT_EQ(ShownAndUsable("Revive Video Button"), c.revivesShown);
        EXPECT_EQ(ShownAndUsable("Revive Shard Button"), c.shardReviveUsable);
        if (c.revivesShown) {
            EXPECT_FLOAT_EQ(Alpha("Revive Shard Button"), c.shardReviveAlpha);
        }
        EXPECT_TRUE(ShownAndUsable("Retry Button"));
        EXPECT_TRUE(ShownAndUsable("End Menu Button"));
    }
}

TEST_F(EndScreen, TheScoreIsBlankAMomentThenTheStoredOne) {
    Launch();
    StartRun();
    // EndRun would settle past the blank moment. The frames here add up to 0.1 and then 0.25
    // seconds, so the score has to appear between those two times.
    g.gameStateManager->EndGame();
    EXPECT_EQ(Text("End Score"), "");
    scene.Frame(0.1f);
    EXPECT_EQ(Text("End Score"), "");
    scene.Frame(0.15f);
    // The fallback of -1 makes a score that was not stored fail the check below instead of passing
    // as a real one.
    const int stored = scene.store().GetInt(SaveKeys::Score, -1);
    EXPECT_GT(stored, 0);
    EXPECT_EQ(Text("End Score"), std::to_string(stored));
}

TEST_F(EndScreen, ARevivePaidWithShardsSpendsTheBudgetOfOneForTheRun) {
    Launch();
    StartRun();
    // The 5 shards on top show that the price is subtracted and the balance not simply emptied.
    scene.store().SetInt(SaveKeys::Shard, cost() + 5);
    EndRun();
    EXPECT_EQ(Text("Continue Text"), "Continue?");
    events.clear();
    Click("Revive Shard Button");
    EXPECT_EQ(Raised("GameStateManager.OnGameRevive"),
              std::vector<std::string>{"GameStateManager.OnGameRevive"});
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 5);
    EXPECT_EQ(Text("Shard Count"), "5");
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Statistic("Total", "ReviveShard"), 0), 1);
    EXPECT_TRUE(g.screens.inGame->Shown());

    // The same run ends again: its budget of 1 went on the revive, so 0 are left and the question
    // changes.
    EndRun();
    EXPECT_EQ(Text("Continue Text"), "Try again?");
    EXPECT_FALSE(Find("Revive Video Button").ActiveSelf());
    EXPECT_FALSE(Find("Revive Shard Button").ActiveSelf());

    Click("Retry Button");  // a new run has its budget back
    EndRun();
    EXPECT_EQ(Text("Continue Text"), "Continue?");
}

TEST_F(EndScreen, AVideoReviveAlsoSpendsTheBudget) {
    Launch();
    StartRun();
    EndRun();
    Click("Revive Video Button");
    EXPECT_TRUE(g.screens.inGame->Shown());
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Statistic("Total", "ReviveAd"), 0), 1);
    EndRun();
    EXPECT_EQ(Text("Continue Text"), "Try again?");
}

// Videos answer in the frame after they are asked for: one end allows one revive, paid one
// way, however fast the taps come.
TEST_F(EndScreen, TapsInOneFrameReviveAnEndOnceAndPayForItOnce) {
    Launch();
    for (const SameFrameCase& c : sameFrameCases) {
        SCOPED_TRACE(c.taps[0] + ", then " + c.taps[1]);
        // The previous row may have left the game in a run, on the end screen or in the menu, so
        // each row starts again from the main menu.
        g.gameStateManager->MainMenu();
        StartRun();
        scene.store().SetInt(SaveKeys::Shard, 100);
        for (const char* category : {"ReviveAd", "ReviveShard", "Revive"})
            scene.store().DeleteKey(SaveKeys::Statistic("Total", category));
        EndRun();
        // Without this check, a shard button that was unusable from the start would look like a
        // second tap rightly refused.
        ASSERT_TRUE(ShownAndUsable("Revive Shard Button"));
        events.clear();
        TapInOneFrame(c.taps);
        EXPECT_EQ(Raised("GameStateManager.OnGameRevive").size(), static_cast<size_t>(c.revives));
        EXPECT_EQ(Stat("Revive"), c.revives);
        EXPECT_EQ(Stat("ReviveAd"), c.reviveAd);
        EXPECT_EQ(Stat("ReviveShard"), c.reviveShard);
        EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 100 - c.shardsSpent);
        EXPECT_EQ(Text("Shard Count"), std::to_string(100 - c.shardsSpent));
        // The rows that leave by Retry or Menu have no revived run to look at.
        if (c.revives == 0) continue;
        EXPECT_TRUE(g.screens.inGame->Shown());
        EXPECT_EQ(g.screens.endUI->CurRevivesPerRun(), 0);
        EndRun();
        EXPECT_EQ(Text("Continue Text"), "Try again?");
        EXPECT_FALSE(Find("Revive Video Button").ActiveSelf());
    }
}

TEST_F(EndScreen, TheHighScoreBadgeStaysThroughARevivedRunAndGoesWithTheNextRun) {
    Launch();
    StartRun();
    EXPECT_FALSE(Find("New High Score").ActiveSelf());
    EndRun();
    EXPECT_TRUE(Find("New High Score").ActiveSelf());
    Click("Revive Video Button");
    EXPECT_TRUE(Find("New High Score").ActiveSelf());
    // A record far out of reach for the level StartRun plays. The badge seen after the next end
    // must therefore be left over from the first one, and the run after Retry cannot earn its own.
    scene.store().SetInt(SaveKeys::LevelHighScore(g.level.levels[0]->name), 1000000);
    EndRun();  // no new high score this time
    EXPECT_TRUE(Find("New High Score").ActiveSelf());
    Click("Retry Button");
    EXPECT_FALSE(Find("New High Score").ActiveSelf());
    EndRun();
    EXPECT_FALSE(Find("New High Score").ActiveSelf());
}

TEST_F(EndScreen, TheStarSlotsAreTheLevelsWithTheCollectedOnesFilled) {
    Launch();
    LevelInfo& level = *g.level.levels[1];
    level.difficulty = Difficulty::Hard;
    scene.store().SetInt(SaveKeys::LevelUnlocked(level.name), 0);
    // Stars are numbered from 1 and slots from 0, so star 4 fills slot 3. The stored value is 0,
    // so it is having the key that marks the star as collected.
    scene.store().SetInt(SaveKeys::LevelStar(level.name, 4), 0);
    // StartRun would pick the first level; one step on from there selects levels[1], set up above.
    g.screens.levelSelectUI->Navigate(+1);
    g.screens.levelSelectUI->SelectLevel();
    g.gameStateManager->InGame();
    Settle();
    EndRun();
    const Sprite* on = Sprite::Get("ui/star_slot_on.svg");
    const Sprite* off = Sprite::Get("ui/star_slot_off.svg");
    const auto& stars = g.screens.endUI->stars;
    for (int slot = 0; slot < 5; slot++) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(stars[slot]->Enabled());
        // This compares sprite pointers, so it counts on Sprite::Get giving the same sprite for
        // the same path.
        EXPECT_EQ(stars[slot]->sprite, slot == 3 ? on : off);
    }
}

TEST_F(EndScreen, AClearedLevelSaysSoInGoldWithAPopWhateverTheOfferAndOnlyForItsOwnRun) {
    Launch();
    StartRun();
    ReachLevelEnd();
    // Called directly, because EndRun would settle and the title's enlarged start could be missed.
    g.gameStateManager->EndGame();
    EXPECT_GT(Vec3(Title().gameObject().localScale).x, 1.0f) << "the pop starts large";
    Settle(10);
    EXPECT_FLOAT_EQ(Vec3(Title().gameObject().localScale).x, 1.0f) << "and settles";
    EXPECT_EQ(Title().text, "Cleared!");
    EXPECT_EQ(Text("Continue Text"), "Continue?");
    // Blue is the channel that tells the two title colours apart: the ordinary title, checked at
    // the end, has it at full 1.0.
    EXPECT_FLOAT_EQ(Title().colour.b, ScreenKit::Hex(ScreenKit::gold).b);

    Click("Revive Video Button");
    EndRun();
    EXPECT_EQ(Title().text, "Cleared!") << "a revived run keeps its clear";
    EXPECT_EQ(Text("Continue Text"), "Try again?");

    Click("Retry Button");
    EndRun();
    EXPECT_EQ(Title().text, "Out of Lives") << "a new run has cleared nothing yet";
    EXPECT_FLOAT_EQ(Title().colour.b, 1.0f);
}

TEST_F(EndScreen, TheRunsPickupsAreCountedAcrossARevivedRunAndFromNoneInTheNext) {
    Launch();
    StartRun();
    EndRun();
    EXPECT_EQ(Text("Stars Earned"), "+0");
    EXPECT_EQ(Text("Shards Earned"), "+0");
    Click("Revive Video Button");
    PickUp(CollectType::Star);
    PickUp(CollectType::Shard);
    PickUp(CollectType::Shard);
    EndRun();
    EXPECT_EQ(Text("Stars Earned"), "+1");
    EXPECT_EQ(Text("Shards Earned"), "+2");

    Click("Retry Button");
    // One shard in the new run must read +1; a count carried over from the revived run would give
    // +3.
    PickUp(CollectType::Shard);
    EndRun();
    EXPECT_EQ(Text("Stars Earned"), "+0");
    EXPECT_EQ(Text("Shards Earned"), "+1");
}

TEST_F(EndScreen, RetryAndMenuMoveUpIntoTheRevivesPlaceOnceTheyAreSpentAndBackForANewRun) {
    Launch();
    StartRun();
    EndRun();
    // Measured while a revive is still on offer, as the resting places to compare with. A smaller
    // y is higher up here, so moving up subtracts the row height.
    const float retry = Top("Retry Button"), menu = Top("End Menu Button");
    Click("Revive Video Button");
    EndRun();
    ASSERT_FALSE(Find("Revive Video Button").ActiveSelf());
    EXPECT_FLOAT_EQ(Top("Retry Button"), retry - g.screens.endUI->reviveRowHeight);
    EXPECT_FLOAT_EQ(Top("End Menu Button"), menu - g.screens.endUI->reviveRowHeight);
    // With a height of 0 the two checks above would pass without anything having moved.
    EXPECT_GT(g.screens.endUI->reviveRowHeight, 0);

    Click("Retry Button");
    EndRun();
    EXPECT_FLOAT_EQ(Top("Retry Button"), retry);
    EXPECT_FLOAT_EQ(Top("End Menu Button"), menu);
}
