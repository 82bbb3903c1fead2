/*
 * Builds the whole game scene anew for each test, brings the player to some place through the
 * managers and popups in GameScene's references, and checks what a back press or leaving the app
 * does there. SetUp wires the scene, the references and the BackAction that works on both. The
 * tests then look at the returned outcome, the time scale and which screens are shown. Tables run
 * their rows on one scene, so a row has to clear away what the row before it left behind.
 */
#include "app/BackAction.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "scene/GameScene.h"
#include "services/APICaller.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/OptionsUI.h"
#include "ui/PauseUI.h"
#include "ui/PowerUpPopup.h"
#include "ui/RatePopup.h"

namespace {
using Outcome = BackAction::Outcome;

// The whole game's scene, past the privacy gate unless a case goes back to it.
class Back : public ::testing::Test {
  protected:
    // The policy key goes into the store before the scene is built and started, so whatever reads
    // it on the way up already finds it. BackAction comes last because it needs the filled
    // references.
    void SetUp() override {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        refs = GameScene::Build(scene);
        scene.Start();
        scene.Frame(0.016f);
        back = std::make_unique<BackAction>(scene, refs);
    }
    void Run() { refs.gameStateManager->InGame(); }
    // This is a toggle, so it pauses only when called once on a run that is going.
    void Pause() { refs.timePauser->PauseToggle(); }

    // Members are destroyed in reverse order, so the BackAction goes before the references and the
    // scene it was built on.
    Scene scene;
    GameScene refs;
    std::unique_ptr<BackAction> back;
};
}  // namespace

TEST_F(Back, BackDependsOnWhereThePlayerIs) {
    const struct {
        const char* where;
        // Leads from the main menu to the place named in the row.
        std::function<void()> reach;
        Outcome outcome;
        float timeScaleAfter;
    } cases[] = {
        {"main menu", [] {}, Outcome::Quit, 1},
        {"level select", [this] { refs.gameStateManager->LevelSelect(); }, Outcome::MainMenu, 1},
        {"a run going", [this] { Run(); }, Outcome::Pause, 0},
        {"a paused run", [this] { Run(), Pause(); }, Outcome::Resume, 1},
        {"the question whether to leave a paused run",
         [this] { Run(), Pause(), refs.screens.pauseUI->BackToMenu(); }, Outcome::PausePage, 0},
        {"the end screen", [this] { Run(), refs.gameStateManager->EndGame(); }, Outcome::MainMenu,
         1},
        {"the shop",
         [this] { refs.gameStateManager->LevelSelect(), refs.screens.powerUpPopup->Open(); },
         Outcome::CloseShop, 1},
    };
    for (const auto& c : cases) {
        // The rows share one scene, and some end with time stopped: the question about leaving
        // leaves the time scale at 0, while the end screen's row after it expects 1. Going through
        // the main menu gives each row the same start.
        refs.gameStateManager->MainMenu();
        c.reach();
        EXPECT_EQ(back->Press(), c.outcome) << c.where;
        EXPECT_EQ(scene.time.timeScale, c.timeScaleAfter) << c.where;
    }
}

// A phone's back button closes what the services show before it does anything else: a video
// is skipped and its run stays where the card found it.
TEST_F(Back, BackClosesTheVideoCardAndTheServicesScreensFirst) {
    Run();
    scene.Frame(0.016f);
    refs.apiCaller->AdForShardAd();
    // Without the card up, the press below would reach the run and pause it, so the test stops
    // here instead of misreporting.
    ASSERT_TRUE(refs.services.videoAds->CardUp());
    EXPECT_EQ(back->Press(), Outcome::CloseServices);
    EXPECT_FALSE(refs.services.videoAds->CardUp());
    // One press does one thing: had it also reached the run, time would stand at 0 and the pause
    // screen would be up.
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_FALSE(refs.screens.pause->Shown());

    refs.gameStateManager->MainMenu();
    refs.services.gameServices->ShowAchievementsUI();
    // On the bare main menu this press would be Quit, so the open achievements screen has to take
    // it first.
    EXPECT_EQ(back->Press(), Outcome::CloseServices);
    EXPECT_FALSE(refs.services.achievementsScreen->IsOpen());
    EXPECT_TRUE(refs.screens.start->Shown());
}

TEST_F(Back, BackFromLevelSelectOpensTheMainMenu) {
    refs.gameStateManager->LevelSelect();
    back->Press();
    EXPECT_TRUE(refs.screens.start->Shown());
    EXPECT_FALSE(refs.screens.levelSelect->Shown());
}

TEST_F(Back, BackInTheShopClosesItAndLeavesTheLevelSelectUp) {
    refs.gameStateManager->LevelSelect();
    refs.screens.powerUpPopup->Open();
    back->Press();
    EXPECT_FALSE(refs.screens.shop->Shown());
    EXPECT_TRUE(refs.screens.levelSelect->Shown());
}

TEST_F(Back, BackPausesARunWithThePauseScreenAndASecondBackResumesIt) {
    Run();
    back->Press();
    EXPECT_TRUE(refs.screens.pause->Shown());
    back->Press();
    EXPECT_FALSE(refs.screens.pause->Shown());
    EXPECT_TRUE(refs.screens.inGame->Shown());
}

// Focus can be lost and won back many times; coming back must never unpause by itself.
TEST_F(Back, LeavingTheAppPausesARunOnceAndNeverResumesIt) {
    Run();
    EXPECT_TRUE(back->LeaveApp());
    // The return value tells whether this call paused the run. The second call finds it paused
    // already and gives false, and the time scale of 0 below shows that it did not toggle the run
    // back on.
    EXPECT_FALSE(back->LeaveApp());
    EXPECT_EQ(scene.time.timeScale, 0);
    EXPECT_TRUE(refs.screens.pause->Shown());
}

TEST_F(Back, LeavingTheAppOutsideARunChangesNothing) {
    // SetUp leaves the player on the main menu, so this is the first of three places without a
    // run; the level select and the end screen follow.
    EXPECT_FALSE(back->LeaveApp());
    refs.gameStateManager->LevelSelect();
    EXPECT_FALSE(back->LeaveApp());
    Run();
    refs.gameStateManager->EndGame();
    EXPECT_FALSE(back->LeaveApp());
    EXPECT_EQ(scene.time.timeScale, 1);
    EXPECT_TRUE(refs.screens.end->Shown());
}

TEST_F(Back, BackFromTheQuestionWhetherToLeaveGoesBackToThePausePage) {
    Run();
    Pause();
    // This only raises the question; the run stays paused behind it until the player answers.
    refs.screens.pauseUI->BackToMenu();
    back->Press();
    EXPECT_FALSE(refs.screens.pauseUI->Confirming());
    EXPECT_TRUE(refs.screens.pauseUI->resumeButtonObject->ActiveSelf());
    EXPECT_EQ(scene.time.timeScale, 0);
}

// The daily reward waiting to be claimed has no way out but claiming, also not by back.
TEST_F(Back, BackClosesTheMenusPopupsButNotAnUnclaimedDailyReward) {
    const struct {
        const char* popup;
        std::function<void()> open;
        // A pointer to member, so the row names a screen and the loop looks it up in the scene's
        // references.
        Screen* ScreenRefs::*screen;
        Outcome outcome;
        bool shownAfter;
    } cases[] = {
        {"options", [this] { refs.screens.optionsUI->Open(); }, &ScreenRefs::options,
         Outcome::ClosePopup, false},
        {"rate prompt", [this] { refs.screens.ratePopup->Open(); }, &ScreenRefs::rate,
         Outcome::ClosePopup, false},
        {"unclaimed daily reward", [this] { refs.screens.dailyRewardsPopup->Open(); },
         &ScreenRefs::dailyReward, Outcome::Nothing, true},
        {"claimed daily reward",
         [this] {
             refs.screens.dailyRewardsPopup->Open();
             refs.screens.dailyRewardsPopup->GetReward();
             // Opened again after the claim, so that the press is sure to meet an open popup whose
             // reward is already taken.
             refs.screens.dailyRewardsPopup->Open();
         },
         &ScreenRefs::dailyReward, Outcome::ClosePopup, false},
    };
    // Each pass ends by hiding its screen, because the unclaimed reward stays up after the press
    // and would otherwise still be there when the next row starts.
    for (const auto& c : cases) {
        c.open();
        EXPECT_EQ(back->Press(), c.outcome) << c.popup;
        EXPECT_EQ((refs.screens.*c.screen)->Shown(), c.shownAfter) << c.popup;
        // The main menu must stay up under the popup: the press may close the popup but not leave
        // the menu as well.
        EXPECT_TRUE(refs.screens.start->Shown()) << c.popup;
        (refs.screens.*c.screen)->Hide();
    }
}

TEST_F(Back, BackOnThePrivacyScreenDoesNothing) {
    // Brings back the privacy screen that SetUp went past, as the next line makes sure.
    refs.screens.optionsUI->DeleteDataConfirm(true);
    ASSERT_TRUE(refs.screens.privacyPolicy->Shown());
    EXPECT_EQ(back->Press(), Outcome::Nothing);
}
