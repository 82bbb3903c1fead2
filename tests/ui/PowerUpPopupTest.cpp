#include "ui/PowerUpPopup.h"

#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "player/PlayerLives.h"
#include "tests/ui/MenuGame.h"

namespace {
// The shop of the real game, opened from the level select screen.
class Shop : public MenuGame {
  protected:
    void Launch() {
        Build();
        Start();
        g.gameStateManager->LevelSelect();
        Settle();
    }
    void Open() {
        Click("Power Up Button");
        ASSERT_TRUE(g.screens.shop->Shown());
    }
    bool Held(const std::string& name) { return store().HasKey(SaveKeys::PowerUp(name)); }
    Store& store() { return scene.store(); }
    PowerUpPopup& shop() { return *g.screens.powerUpPopup; }
    int Price(int index) { return shop().powerUps[index].price; }
};
}  // namespace

TEST_F(Shop, ItSellsTheThreePowerUpsUnderTheNamesTheGameLooksFor) {
    Launch();
    ASSERT_EQ(shop().powerUps.size(), 3u);
    const char* names[] = {"Life Support", "Booster", "Magnetic Field"};
    Open();
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(names[i]);
        Click("Power Up " + std::to_string(i + 1) + " Button");
        EXPECT_EQ(Text("Power Up Name"), names[i]);
        EXPECT_FALSE(Text("Power Up Description").empty());
        EXPECT_EQ(Text("Power Up Price"), std::to_string(Price(i)));
        EXPECT_GT(Price(i), 0);
        for (int b = 0; b < 3; b++)
            EXPECT_FLOAT_EQ(shop().powerUpButtonObjects[b]->localScale->x, b == i ? 1.5f : 1.0f);
    }
}

TEST_F(Shop, OpeningAlwaysSelectsTheSecondPowerUp) {
    Launch();
    Open();
    Click("Power Up 3 Button");
    Click("Shop Close Button");
    EXPECT_FALSE(g.screens.shop->Shown());
    Open();
    EXPECT_EQ(shop().CurPowerUp(), 1);
    EXPECT_EQ(Text("Power Up Name"), "Booster");
}

struct PurchaseCase {
    const char* what;
    int shardsAbovePrice;
    bool heldBefore;
    bool usable, boughtNow;
};
const PurchaseCase purchaseCases[] = {
    {"a balance of exactly the price", 0, false, true, true},
    {"a balance above the price", 7, false, true, true},
    {"a shard short", -1, false, false, false},
    {"already held", 100, true, false, false},
};

// Purchase is called directly as well as clicked: a button that is not usable must not be the
// only thing between the player and a lost balance.
TEST_F(Shop, APurchaseNeedsTheBalanceAndAPowerUpNotHeld) {
    Launch();
    for (const PurchaseCase& c : purchaseCases) {
        SCOPED_TRACE(c.what);
        store().DeleteKey(SaveKeys::PowerUp("Booster"));
        if (c.heldBefore) store().SetInt(SaveKeys::PowerUp("Booster"), 0);
        const int balance = Price(1) + c.shardsAbovePrice;
        store().SetInt(SaveKeys::Shard, balance);
        Open();
        EXPECT_EQ(ShownAndUsable("Purchase Button"), c.usable);
        EXPECT_EQ(Find("Purchased Mark").ActiveSelf(), c.heldBefore);
        if (!c.heldBefore) {
            EXPECT_FLOAT_EQ(Alpha("Purchase Button"), c.usable ? 1 : 0.3f);
        }
        events.clear();
        shop().Purchase();
        const int after = c.boughtNow ? balance - Price(1) : balance;
        EXPECT_EQ(store().GetInt(SaveKeys::Shard, 0), after);
        if (c.boughtNow) {
            EXPECT_EQ(Text("Shard Count"), std::to_string(after));
        }
        EXPECT_EQ(Raised("PowerUpPopup.OnPurchase").size(), c.boughtNow ? 1u : 0u);
        EXPECT_EQ(Held("Booster"), c.boughtNow || c.heldBefore);
        EXPECT_EQ(Find("Purchased Mark").ActiveSelf(), c.boughtNow || c.heldBefore);
        EXPECT_FALSE(ShownAndUsable("Purchase Button") && Held("Booster"));
        Click("Shop Close Button");
    }
}

TEST_F(Shop, APowerUpServesTheNextRunAndIsGoneAfterIt) {
    Launch();
    store().SetInt(SaveKeys::Shard, 9999);
    Open();
    for (const char* button : {"Power Up 1 Button", "Power Up 2 Button", "Power Up 3 Button"}) {
        Click(button);
        Click("Purchase Button");
    }
    EXPECT_TRUE(Held("Life Support") && Held("Booster") && Held("Magnetic Field"));
    for (GameObject* mark : shop().heldMarks) EXPECT_TRUE(mark->ActiveSelf());
    Click("Shop Close Button");
    g.screens.levelSelectUI->SelectLevel();
    g.gameStateManager->InGame();
    Settle(1);
    EXPECT_EQ(g.playerLives->CurLives(), g.playerLives->lives + 1);

    g.gameStateManager->EndGame();  // dropped at the run's end, even if it is revived
    EXPECT_FALSE(Held("Life Support") || Held("Booster") || Held("Magnetic Field"));
    g.gameStateManager->Revive();
    EXPECT_EQ(g.playerLives->CurLives(), g.playerLives->lives);

    g.gameStateManager->MainMenu();
    g.gameStateManager->LevelSelect();
    Settle();
    Open();
    EXPECT_TRUE(ShownAndUsable("Purchase Button"));  // each can be bought again
    for (GameObject* mark : shop().heldMarks) EXPECT_FALSE(mark->ActiveSelf());
}

// Going back from level select to the menu leaves no run behind: what was bought waits for the
// next run, which uses it up.
TEST_F(Shop, APowerUpBoughtSurvivesGoingBackToTheMenuWithoutPlaying) {
    Launch();
    store().SetInt(SaveKeys::Shard, Price(1));
    Open();
    Click("Purchase Button");  // the Booster, selected on opening
    Click("Shop Close Button");
    Click("Level Back Button");
    ASSERT_TRUE(g.screens.start->Shown());
    EXPECT_TRUE(Held("Booster"));
    EXPECT_EQ(store().GetInt(SaveKeys::Shard, -1), 0);

    Click("Play Button");
    Open();
    EXPECT_TRUE(Find("Purchased Mark").ActiveSelf());
    EXPECT_FALSE(ShownAndUsable("Purchase Button"));
    Click("Shop Close Button");
    Click("Level Play Button");
    ASSERT_TRUE(g.screens.inGame->Shown());
    EXPECT_TRUE(Held("Booster"));  // read by the run as it started
    g.gameStateManager->EndGame();
    EXPECT_FALSE(Held("Booster"));
}

TEST_F(Shop, LeavingARunForTheMenuOrLaunchingAgainDropsThePowerUps) {
    Build();
    store().SetInt(SaveKeys::PowerUp("Magnetic Field"), 0);  // left from the last launch
    Start();
    EXPECT_FALSE(Held("Magnetic Field"));
    store().SetInt(SaveKeys::PowerUp("Booster"), 0);
    g.gameStateManager->LevelSelect();
    g.screens.levelSelectUI->SelectLevel();
    g.gameStateManager->InGame();
    g.gameStateManager->MainMenu();
    EXPECT_FALSE(Held("Booster"));
}

// What the next run brings is in sight outside the shop too: beside its button in level
// select and in the run's HUD, each icon coming on with a pop, and gone with the run's end.
TEST_F(Shop, AHeldPowerUpShowsInLevelSelectAndInTheRunsHudUntilTheRunEnds) {
    Launch();
    store().SetInt(SaveKeys::Shard, 9999);
    auto shown = [this](const std::string& row) {
        std::string names;
        for (GameObject* icon : Find(row).Children())
            if (icon->ActiveSelf()) names += (names.empty() ? "" : ", ") + icon->name;
        return names;
    };
    EXPECT_EQ(shown("Held Power Ups"), "");
    Open();
    shop().Purchase();  // the Booster, selected on opening; looked at before a frame passes
    const float popped = Vec3(shop().powerUpButtonObjects[1]->localScale).x;
    EXPECT_GT(popped, PowerUpPopup::selectedScale) << "the bought one jumps";
    Settle(10);
    EXPECT_FLOAT_EQ(Vec3(shop().powerUpButtonObjects[1]->localScale).x, PowerUpPopup::selectedScale);
    Click("Power Up 1 Button");
    shop().Purchase();
    shop().Select(2);  // a pop cut short by another choice leaves no stray size
    EXPECT_FLOAT_EQ(Vec3(shop().powerUpButtonObjects[0]->localScale).x, 1);
    Settle(10);
    EXPECT_FLOAT_EQ(Vec3(shop().powerUpButtonObjects[0]->localScale).x, 1);
    Click("Shop Close Button");
    EXPECT_EQ(shown("Held Power Ups"), "Life Support Held, Booster Held");

    Click("Level Play Button");
    ASSERT_TRUE(g.screens.inGame->Shown());
    EXPECT_EQ(shown("Run Power Ups"), "Life Support Held, Booster Held");
    g.gameStateManager->EndGame();
    Settle();
    EXPECT_EQ(shown("Run Power Ups"), "");
    g.gameStateManager->MainMenu();
    g.gameStateManager->LevelSelect();
    Settle();
    EXPECT_EQ(shown("Held Power Ups"), "");
}
