/*
 * Checks the level select card in the real game: what a locked, affordable or unlocked level
 * shows, browsing, paying for a level, the path preview and the way into the shop. Most tests swap
 * in two small levels between building and starting the game, write the balance and progress to
 * the store, then open the screen so that it reads them. An unlock and a collected star are stored
 * under keys whose value is 0, so it is their presence that counts. The event list gathers from
 * launch on, so tests clear it before the action they measure.
 */
#include "ui/LevelSelectUI.h"

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "platform/render/Sprite.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "tests/ui/MenuGame.h"
#include "ui/PowerUpPopup.h"

namespace {
// Slots are compared with these by pointer, which relies on Get returning the same object for the
// same path.
const Sprite* const collected = Sprite::Get("ui/star_slot_on.svg");
const Sprite* const notCollected = Sprite::Get("ui/star_slot_off.svg");

// Two levels of the test's own (no path, so no preview), the second one behind a price.
class LevelSelect : public MenuGame {
  protected:
    // The levels go in after the build, which creates the screen, and before the start, whose
    // first refresh already reads them.
    void Launch() {
        Build();
        first.name = "Comet Alley";
        first.difficulty = Difficulty::Easy;
        second.name = "Red Drift";
        second.difficulty = Difficulty::Normal;
        second.starUnlockReq = 12;
        second.shardUnlockReq = 150;
        g.screens.levelSelectUI->levels = {&first, &second};
        Start();
    }
    // The stored index counts from 0, so 1 is the second level. It is written before the screen
    // opens because opening is what reads it.
    void ShowSecond() {
        scene.store().SetInt(SaveKeys::CurLevel, 1);
        g.gameStateManager->LevelSelect();
        Settle();
    }
    Store& store() { return scene.store(); }
    // The card has five star slots and enables only those the difficulty needs, in the middle: 1,
    // 2 and 3 for three stars, 2 alone for one.
    std::vector<int> SlotsInUse() {
        std::vector<int> slots;
        for (int i = 0; i < 5; i++)
            if (g.screens.levelSelectUI->starsObtained[i]->Enabled()) slots.push_back(i);
        return slots;
    }

    // The screen holds pointers to these, so they are members that outlive Launch.
    LevelInfo first, second;
};

// One balance and what the card must show for it. The last three flags differ on purpose: the
// unlock button can be shown yet not usable, when only shards are missing.
struct LockCase {
    const char* what;
    int stars, shards;
    bool unlocked;
    std::string name, lockedText, price, unlockHint;
    bool unlockUsable, unlockShown, playShown;
};

const std::string locked = "<size=+24><b><color=#FFD54A>Locked</color></b></size><br>";
const std::string canUnlock = "Unlock this level";

// The second level needs 12 stars and 150 shards. Stars come first: with 5 of them the card asks
// for 12 - 5 = 7 more and hides the price, even with 999 shards. Once the stars suffice, the hint
// counts shards: 150 - 149 = 1, in the singular, and 150 - 30 = 120.
const LockCase lockCases[] = {
    {"short of stars", 5, 999, false, "- ??? -",
     locked + "Collect <color=#FFD54A><b>7</b></color> more stars!", "", canUnlock, false, false,
     false},
    {"one star short", 11, 999, false, "- ??? -",
     locked + "Collect <color=#FFD54A><b>1</b></color> more star!", "", canUnlock, false, false,
     false},
    {"enough stars, a shard short", 12, 149, false, "- ??? -", "", "150",
     "<color=#FFD54A><b>1</b></color> more shard to unlock", false, true, false},
    {"enough stars, 120 shards short", 12, 30, false, "- ??? -", "", "150",
     "<color=#FFD54A><b>120</b></color> more shards to unlock", false, true, false},
    {"enough stars, exactly the price", 12, 150, false, "- ??? -", "", "150", canUnlock, true,
     true, false},
    {"more stars than needed", 30, 500, false, "- ??? -", "", "150", canUnlock, true, true, false},
    {"unlocked", 0, 0, true, "- The Red Drift -", "", "", canUnlock, false, false, true},
};
}  // namespace

TEST_F(LevelSelect, ALockedLevelShowsTheMissingStarsOrItsPriceAndAnUnlockedOneItsCard) {
    for (const LockCase& c : lockCases) {
        SCOPED_TRACE(c.what);
        store().SetInt(SaveKeys::Star, c.stars);
        store().SetInt(SaveKeys::Shard, c.shards);
        if (c.unlocked) store().SetInt(SaveKeys::LevelUnlocked("Red Drift"), 0);
        // Only the first row launches, with its balance already stored. Later rows reuse the same
        // game and depend on ShowSecond to refresh the card.
        if (!g.screens.levelSelectUI) Launch();
        ShowSecond();
        EXPECT_EQ(Text("Level Number"), "Level 2");
        EXPECT_EQ(Text("Level Name"), c.name);
        EXPECT_EQ(Text("Locked Text"), c.lockedText);
        EXPECT_EQ(g.screens.levelSelectUI->unlockPrice->text, c.price);
        EXPECT_EQ(Text("Unlock Hint"), c.unlockHint);
        // The reason for a dimmed button stays readable on it.
        if (c.unlockShown) {
            EXPECT_FLOAT_EQ(g.screens.levelSelectUI->unlockHint->colour.a, 1);
        }
        EXPECT_EQ(Text("Level Difficulty"), "Normal");
        EXPECT_EQ(Find("Unlock Button").ActiveSelf(), c.unlockShown);
        EXPECT_EQ(ShownAndUsable("Unlock Button"), c.unlockUsable);
        if (c.unlockShown) {
            EXPECT_FLOAT_EQ(Alpha("Unlock Button"), c.unlockUsable ? 1 : 0.3f);
        }
        EXPECT_EQ(Find("Lock Icon").ActiveSelf(), !c.unlocked);
        EXPECT_EQ(ShownAndUsable("Level Play Button"), c.playShown);
        EXPECT_EQ(ShownAndUsable("Power Up Button"), c.playShown);
        EXPECT_EQ(Find("Best Caption").ActiveSelf(), c.unlocked);
        EXPECT_EQ(Text("Best Score"), c.unlocked ? "0" : "");
        // A locked level shows no star slots at all; an unlocked Normal one shows its three,
        // collected or not.
        EXPECT_EQ(SlotsInUse(), (c.unlocked ? std::vector<int>{1, 2, 3} : std::vector<int>{}));
        // The unlock would otherwise carry over into whatever row follows.
        store().DeleteKey(SaveKeys::LevelUnlocked("Red Drift"));
    }
}

// Star numbers start at 1 and are placed by difficulty. On a Normal level star 2 lands in slot 2,
// the middle of 1 to 3; on an Easy level the single star 1 lands in slot 2 as well.
TEST_F(LevelSelect, TheCardShowsTheStoredBestAndTheStarsCollectedInTheSlotsOfTheDifficulty) {
    Launch();
    store().SetInt(SaveKeys::LevelUnlocked("Red Drift"), 0);
    store().SetInt(SaveKeys::LevelHighScore("Red Drift"), 4711);
    store().SetInt(SaveKeys::LevelStar("Red Drift", 2), 0);
    store().SetInt(SaveKeys::LevelStar("Comet Alley", 1), 0);
    ShowSecond();
    EXPECT_EQ(Text("Best Score"), "4711");
    EXPECT_EQ(SlotsInUse(), (std::vector<int>{1, 2, 3}));
    const auto& slots = g.screens.levelSelectUI->starsObtained;
    EXPECT_EQ(slots[1]->sprite, notCollected);
    EXPECT_EQ(slots[2]->sprite, collected);  // star 2 is the middle one of three
    EXPECT_EQ(slots[3]->sprite, notCollected);

    Click("Level Left Button");
    EXPECT_EQ(Text("Level Name"), "- The Comet Alley -");
    EXPECT_EQ(Text("Level Difficulty"), "Easy");
    EXPECT_EQ(SlotsInUse(), std::vector<int>{2});
    EXPECT_EQ(slots[2]->sprite, collected);
}

TEST_F(LevelSelect, TheArrowsStopAtTheEndsDimmedAndBrowsingIsStored) {
    Launch();
    g.gameStateManager->LevelSelect();
    Settle();
    // The dimming is read from the arrow's first child, its icon, so each arrow button must have a
    // child with an Image.
    auto arrowIcon = [this](const char* arrow) {
        return Find(arrow).Children().front()->GetComponent<Image>()->colour.a;
    };
    struct Step {
        const char* click;
        int level;
        bool backUsable, nextUsable;
    };
    const Step steps[] = {
        {nullptr, 0, false, true},
        {"Level Right Button", 1, true, false},
        {"Level Right Button", 1, true, false},
        {"Level Left Button", 0, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.click ? s.click : "opened");
        // Character 6 of the button name is the R of Right or the L of Left. Navigate is called
        // directly so that a step past the end can be tried although that arrow is not usable: the
        // second Right stays on level 1.
        if (s.click) g.screens.levelSelectUI->Navigate(s.click[6] == 'R' ? +1 : -1);
        EXPECT_EQ(store().GetInt(SaveKeys::CurLevel, -1), s.level);
        EXPECT_EQ(Text("Level Number"), "Level " + std::to_string(s.level + 1));
        EXPECT_EQ(ShownAndUsable("Level Left Button"), s.backUsable);
        EXPECT_EQ(ShownAndUsable("Level Right Button"), s.nextUsable);
        EXPECT_FLOAT_EQ(arrowIcon("Level Left Button"), s.backUsable ? 1 : 0.3f);
        EXPECT_FLOAT_EQ(arrowIcon("Level Right Button"), s.nextUsable ? 1 : 0.3f);
    }
}

// The price of 150 comes out of 160 shards and leaves 10. The 12 stars are a threshold, not a
// payment, so they stay.
TEST_F(LevelSelect, UnlockingPaysTheShardsKeepsTheStarsAndShowsTheLevel) {
    store().SetInt(SaveKeys::Star, 12);
    store().SetInt(SaveKeys::Shard, 160);
    Launch();
    ShowSecond();
    // The launch has already raised an unlock event for the free first level, which would
    // otherwise be counted here.
    events.clear();
    Click("Unlock Button");
    EXPECT_EQ(store().GetInt(SaveKeys::Shard, 0), 10);
    EXPECT_EQ(store().GetInt(SaveKeys::Star, 0), 12);
    EXPECT_TRUE(store().HasKey(SaveKeys::LevelUnlocked("Red Drift")));
    // The payload tells a paid unlock, false, from the free one at launch, true.
    EXPECT_EQ(Raised("LevelSelectUI.OnUnlockLevel"),
              std::vector<std::string>{"LevelSelectUI.OnUnlockLevel false"});
    EXPECT_EQ(Text("Shard Count"), "10");
    EXPECT_EQ(Text("Level Name"), "- The Red Drift -");
    EXPECT_FALSE(Find("Unlock Button").ActiveSelf());
}

// With no requirements set, the level needs 0 stars and 0 shards, yet it stays locked until the
// button is clicked. The price reads "0" rather than the empty text of a level that is short of
// stars.
TEST_F(LevelSelect, APriceOfNothingStillWaitsForTheUnlockButton) {
    Build();
    first.name = "Comet Alley";
    second.name = "Red Drift";
    g.screens.levelSelectUI->levels = {&first, &second};
    Start();
    ShowSecond();
    EXPECT_EQ(Text("Level Name"), "- ??? -");
    EXPECT_TRUE(ShownAndUsable("Unlock Button"));
    EXPECT_EQ(g.screens.levelSelectUI->unlockPrice->text, "0");
    Click("Unlock Button");
    EXPECT_EQ(Text("Level Name"), "- The Red Drift -");
}

TEST_F(LevelSelect, TheFirstLevelIsUnlockedFreeOnceAndShownFirstAtEveryLaunch) {
    for (bool alreadyUnlocked : {false, true}) {
        SCOPED_TRACE(alreadyUnlocked ? "a later launch" : "the first launch");
        Scene launch;
        // This scene is built without the fixture's own Build, so the recorder is set here, in the
        // name, space, payload form that the expected strings use.
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            events.push_back(std::string(name) + " " + std::string(payload));
        });
        events.clear();
        GameScene game = GameScene::Build(launch);
        LevelInfo level;
        level.name = "Comet Alley";
        level.bg = Sprite::Get("backgrounds/bg_level_2.svg");
        game.screens.levelSelectUI->levels = {&level, &second};
        if (alreadyUnlocked) launch.store().SetInt(SaveKeys::LevelUnlocked("Comet Alley"), 0);
        // The second level is stored as the last one viewed, so the 0 expected below proves that
        // the launch resets it.
        launch.store().SetInt(SaveKeys::CurLevel, 1);
        launch.Start();
        launch.Frame(0.1f);
        EXPECT_EQ(Raised("LevelSelectUI.OnUnlockLevel"),
                  alreadyUnlocked ? std::vector<std::string>{}
                                  : std::vector<std::string>{"LevelSelectUI.OnUnlockLevel true"});
        EXPECT_EQ(Raised("LevelSelectUI.OnLevelSelectBGChange"),
                  (std::vector<std::string>{
                      "LevelSelectUI.OnLevelSelectBGChange backgrounds/bg_level_2.svg",
                      "LevelSelectUI.OnLevelSelectBGChange backgrounds/bg_level_2.svg"}));
        EXPECT_EQ(launch.store().GetInt(SaveKeys::CurLevel, -1), 0);
        // Behind the privacy gate the balance is not shown yet, free unlock or not.
        EXPECT_EQ(launch.FindActive("Shard Count")->GetComponent<Label>()->text, "");
        EXPECT_FALSE(launch.FindActive("Shard Icon")->GetComponent<Image>()->Enabled());
        EXPECT_TRUE(launch.store().HasKey(SaveKeys::LevelUnlocked("Comet Alley")));
        // The recorder captures the fixture, so it must be removed before the fixture is
        // destroyed.
        EventTrace::SetRecorder(nullptr);
    }
}

TEST_F(LevelSelect, ALockedLevelRaisesNoBackgroundChange) {
    Launch();
    // Drops the background changes that the launch raised for the unlocked first level.
    events.clear();
    ShowSecond();
    EXPECT_EQ(Raised("LevelSelectUI.OnLevelSelectBGChange"), std::vector<std::string>{});
}

// With the shipped levels, whose paths carry the dotted drawer.
TEST_F(LevelSelect, ThePreviewOfAnUnlockedPathSitsOnTheCardUntilTheRunStarts) {
    Build();
    Start();
    LevelSelectUI& select = *g.screens.levelSelectUI;
    EXPECT_EQ(select.CurLevelPath(), nullptr);  // not on the refresh at start

    g.gameStateManager->LevelSelect();
    Settle();
    GameObject* preview = select.CurLevelPath();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name, select.levels[0]->playerPath->name);
    EXPECT_EQ(preview->localScale->x, LevelSelectUI::curLevelPathScale);
    EXPECT_EQ(preview->WorldPosition().y, select.curLevelPathAnchor->WorldPosition().y);
    // The preview has more children than the path it copies, because the drawer adds its dots to
    // the copy.
    EXPECT_GT(preview->Children().size(), select.levels[0]->playerPath->Children().size());
    // A handle can still be looked up after its object is gone, giving null, where a kept pointer
    // would dangle.
    const ObjectHandle firstPreview = preview->Handle();

    store().SetInt(SaveKeys::LevelUnlocked(select.levels[1]->name), 0);
    select.Navigate(+1);
    Settle(1);
    ASSERT_NE(select.CurLevelPath(), nullptr);
    EXPECT_EQ(select.CurLevelPath()->name, select.levels[1]->playerPath->name);
    EXPECT_EQ(scene.Get(firstPreview), nullptr);  // the first preview went back

    store().DeleteKey(SaveKeys::LevelUnlocked(select.levels[1]->name));
    // A step of 0 stays on the same level and refreshes the card, which now finds the unlock key
    // missing.
    select.Navigate(0);
    EXPECT_EQ(select.CurLevelPath(), nullptr);  // none on a locked level

    select.Navigate(-1);
    ASSERT_NE(select.CurLevelPath(), nullptr);
    // The level is selected first and the run started after it, the preview staying up until then.
    select.SelectLevel();
    g.gameStateManager->InGame();
    Settle(1);
    EXPECT_EQ(select.CurLevelPath(), nullptr);
}

TEST_F(LevelSelect, ThePowerUpButtonOpensTheShopOnItsSecondPowerUp) {
    Launch();
    g.gameStateManager->LevelSelect();
    Settle();
    Click("Power Up Button");
    EXPECT_TRUE(g.screens.shop->Shown());
    EXPECT_EQ(Text("Power Up Name"), "Booster");
    g.gameStateManager->MainMenu();
    // Checked without a frame in between: going to the menu closes the shop within the call.
    EXPECT_FALSE(g.screens.shop->Shown());
}

TEST_F(LevelSelect, ABoughtLevelsCardPopsAndSettles) {
    Launch();
    store().SetInt(SaveKeys::Star, 12);
    store().SetInt(SaveKeys::Shard, 150);
    ShowSecond();
    GameObject& card = *g.screens.levelSelectUI->levelCard;
    EXPECT_FLOAT_EQ(Vec3(card.localScale).x, 1);
    g.screens.levelSelectUI->Unlock();  // the unlock button's action, looked at before a frame passes
    EXPECT_EQ(Text("Level Name"), "- The Red Drift -");
    EXPECT_GT(Vec3(card.localScale).x, 1);
    // The pop starts inside Unlock, so the scale is above 1 before a frame runs; it must come back
    // to exactly 1, or repeated unlocks could leave the card oversized.
    Settle(10);
    EXPECT_FLOAT_EQ(Vec3(card.localScale).x, 1);
}
