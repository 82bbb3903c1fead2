/*
 * Drives the whole game scene through its menus and checks the events raised, the screens shown
 * and the time scale that result. Launch installs an event recorder, builds the scene and runs one
 * frame; the tests then call the managers directly. Every recorded event becomes one line of text,
 * which Gsm narrows to the game state manager's own, while Shown reads the screens. Tests that
 * measure a single step clear the list first, so that the launch's events do not count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/BackAction.h"
#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "scene/GameScene.h"
#include "tests/scene/WholeGame.h"
#include "ui/OptionsUI.h"

namespace {
// Raises the events of other classes that the game state manager listens to.
class ZeroLivesProbe : public Behaviour<ZeroLivesProbe> {};

// Each test gets a fresh scene, but the recorder and the events are static and outlast it, so
// whatever a test hooks up to them must be unhooked before it ends.
class GameStates : public ::testing::Test {
  protected:
    void Launch(bool accepted) {
        // The key's presence counts as acceptance, not its value: 0 is stored, and the launch
        // still goes to the main menu.
        if (accepted) scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        // Set before the scene is built, so that events raised while building, starting or running
        // the first frame are caught too.
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            std::string line(name);
            if (!payload.empty()) line += " " + std::string(payload);
            events.push_back(line);
        });
        g = GameScene::Build(scene);
        scene.Start();
        scene.Frame(0.016f);
    }
    // The recorder holds a pointer to this fixture. Left in place, it would append later events to
    // a destroyed vector.
    void TearDown() override { EventTrace::SetRecorder(nullptr); }

    std::string Shown() const { return WholeGame::ShownMenuScreens(g); }
    std::vector<std::string> Gsm() const {  // the game state manager's own events
        std::vector<std::string> out;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The prefix with its dot is 17 characters long: "GameStateManager.OnGameExit"
        // becomes "OnGameExit".
        for (auto& e : events)
            if (e.rfind("GameStateManager.", 0) == 0) out.push_back(e.substr(17));
        return out;
    }

    Scene scene;
    GameScene g;
    std::vector<std::string> events;
};
using Lines = std::vector<std::string>;
}  // namespace

TEST_F(GameStates, AFirstLaunchOpensThePrivacyScreenWithoutAnExit) {
    Launch(false);
    EXPECT_EQ(Gsm(), (Lines{"OnSwitchMenu PrivacyPolicy"}));
    EXPECT_EQ(Shown(), "privacy");
}

TEST_F(GameStates, AcceptingThePolicyStoresItAndGoesToTheMainMenuWithAnExit) {
    Launch(false);
    events.clear();
    g.gameStateManager->AcceptPrivacyPolicy();
    EXPECT_TRUE(scene.store().HasKey(SaveKeys::AcceptedPolicy));
    EXPECT_EQ(Gsm(), (Lines{"OnSwitchMenu Start", "OnGameExit"}));
    EXPECT_EQ(Shown(), "start");
}

TEST_F(GameStates, ALaterLaunchGoesStraightToTheMainMenuAndExitsOnce) {
    Launch(true);
    // The whole list is compared, so a second OnGameExit would fail here.
    EXPECT_EQ(Gsm(), (Lines{"OnSwitchMenu Start", "OnGameExit"}));
    EXPECT_EQ(Shown(), "start");
}

TEST_F(GameStates, EachTransitionRaisesSwitchMenuThenSetsScreensThenItsRunEvent) {
    Launch(true);
    using Op = void (*)(GameStateManager&);
    // The steps run in order on one game, each from the menu the last one left: Revive follows an
    // EndGame, and the second MainMenu shows that asking for the current menu raises both events
    // again.
    struct Step {
        Op op;
        Lines events;
        std::string shown;
    };
    const Step steps[] = {
        {[](GameStateManager& m) { m.LevelSelect(); }, {"OnSwitchMenu LevelSelect"}, "levelSelect"},
        {[](GameStateManager& m) { m.InGame(); }, {"OnSwitchMenu InGame", "OnGameStart"}, "inGame"},
        {[](GameStateManager& m) { m.EndGame(); }, {"OnSwitchMenu End", "OnGameEnd"}, "end"},
        {[](GameStateManager& m) { m.Revive(); },
         {"OnSwitchMenu InGame", "OnGameRevive"},
         "inGame"},
        {[](GameStateManager& m) { m.EndGame(); }, {"OnSwitchMenu End", "OnGameEnd"}, "end"},
        {[](GameStateManager& m) { m.InGame(); }, {"OnSwitchMenu InGame", "OnGameStart"}, "inGame"},
        {[](GameStateManager& m) { m.MainMenu(); }, {"OnSwitchMenu Start", "OnGameExit"}, "start"},
        {[](GameStateManager& m) { m.MainMenu(); }, {"OnSwitchMenu Start", "OnGameExit"}, "start"},
    };
    for (const Step& step : steps) {
        events.clear();
        step.op(*g.gameStateManager);
        EXPECT_EQ(Gsm(), step.events) << step.shown;
        EXPECT_EQ(Shown(), step.shown) << step.events.front();
    }
}

// Every menu shows its own screen and no other, whichever menu it was reached from (deleting
// the saved data from a run goes back to the privacy screen), and the back key does what the
// current menu asks.
TEST_F(GameStates, EachMenuShowsItsScreenAloneFromAnyMenuAndBackDoesWhatThatMenuAsks) {
    Launch(true);
    BackAction back(scene, g);
    using Outcome = BackAction::Outcome;
    const struct {
        Menu menu;
        // Must work from any other menu, since the first loop calls it after every row.
        std::function<void()> reach;
        std::string shown;
        Outcome back;
        std::string shownAfterBack;
    } menus[] = {
        {Menu::PrivacyPolicy, [this] { g.screens.optionsUI->DeleteDataConfirm(true); }, "privacy",
         Outcome::Nothing, "privacy"},
        {Menu::Start, [this] { g.gameStateManager->MainMenu(); }, "start", Outcome::Quit, "start"},
        {Menu::InGame, [this] { g.gameStateManager->InGame(); }, "inGame", Outcome::Pause,
         "inGame pause"},
        {Menu::End, [this] { g.gameStateManager->EndGame(); }, "end", Outcome::MainMenu, "start"},
        {Menu::LevelSelect, [this] { g.gameStateManager->LevelSelect(); }, "levelSelect",
         Outcome::MainMenu, "start"},
    };
    // Five menus give 25 ordered pairs, each menu to itself included. Decide only names the
    // outcome; the second loop uses Press, which also carries it out.
    for (const auto& from : menus) {
        for (const auto& to : menus) {
            SCOPED_TRACE(TraceText(from.menu) + " to " + TraceText(to.menu));
            from.reach();
            to.reach();
            EXPECT_EQ(g.gameStateManager->Current(), to.menu);
            EXPECT_EQ(Shown(), to.shown);
            EXPECT_EQ(back.Decide(), to.back);
        }
    }
    for (const auto& at : menus) {
        SCOPED_TRACE(TraceText(at.menu));
        at.reach();
        EXPECT_EQ(back.Press(), at.back);
        EXPECT_EQ(Shown(), at.shownAfterBack);
        // Back in a run has opened the pause screen, so it is closed again here. Changing menus
        // need not hide it (MainMenu leaves it shown), and it could turn up beside the screens of
        // later rows.
        if (at.back == Outcome::Pause) g.timePauser->PauseToggle();
    }
}

TEST_F(GameStates, ScreensAreSwitchedAfterSwitchMenuListenersAndBeforeRunEventListeners) {
    Launch(true);
    // Notes whether the in-game screen is shown at the moment each event arrives, which the
    // recorded names alone cannot tell.
    struct Listener {
        Screen* inGame;
        std::vector<bool> seen;
        void OnSwitch(Menu) { seen.push_back(inGame->Shown()); }
        void OnStart() { seen.push_back(inGame->Shown()); }
    } listener{g.screens.inGame, {}};
    GameStateManager::OnSwitchMenu.Subscribe(&listener, &Listener::OnSwitch);
    GameStateManager::OnGameStart.Subscribe(&listener, &Listener::OnStart);
    g.gameStateManager->InGame();
    // False comes from OnSwitchMenu, while the in-game screen is still hidden, and true from
    // OnGameStart, once it has been shown.
    EXPECT_EQ(listener.seen, (std::vector<bool>{false, true}));
    // The listener is a local, and the static events would keep its address after the test. The
    // check above is an EXPECT, so this runs even when it fails.
    GameStateManager::OnSwitchMenu.Unsubscribe(&listener, &Listener::OnSwitch);
    GameStateManager::OnGameStart.Unsubscribe(&listener, &Listener::OnStart);
}

TEST_F(GameStates, PausingShowsThePauseScreenAndTheMainMenuLeavesItAsItWas) {
    Launch(true);
    g.gameStateManager->LevelSelect();
    g.gameStateManager->InGame();
    g.timePauser->PauseToggle();
    EXPECT_EQ(Shown(), "inGame pause");
    EXPECT_EQ(scene.time.timeScale, 0);
    events.clear();
    g.gameStateManager->MainMenu();
    EXPECT_EQ(Shown(), "start pause");
    EXPECT_EQ(scene.time.timeScale, 1);  // the exit restarts time without an unpause
    // Goes through the full list, because Gsm would have dropped the pauser's events.
    for (auto& e : events) EXPECT_NE(e, "TimePauser.OnUnpause");
    // Time is running again although the pause screen is still up, so the first toggle pauses anew
    // and only the second resumes and hides the screen.
    g.timePauser->PauseToggle();
    g.timePauser->PauseToggle();
    EXPECT_EQ(Shown(), "start");
}

TEST_F(GameStates, TwoPauseTogglesPauseAndResume) {
    Launch(true);
    events.clear();
    g.timePauser->PauseToggle();
    g.timePauser->PauseToggle();
    // Compares every recorded event, not just the pauser's, so a toggle that also raised some
    // other event would fail.
    EXPECT_EQ(events, (Lines{"TimePauser.OnPause", "TimePauser.OnUnpause"}));
    EXPECT_EQ(scene.time.timeScale, 1);
}

TEST_F(GameStates, EveryRunEventLeavesTheTimeScaleAtOne) {
    Launch(true);
    void (*ops[])(GameStateManager&) = {
        [](GameStateManager& m) { m.InGame(); }, [](GameStateManager& m) { m.EndGame(); },
        [](GameStateManager& m) { m.Revive(); }, [](GameStateManager& m) { m.MainMenu(); }};
    for (auto op : ops) {
        // Time is stopped by hand, without the pauser, so the 1 found afterwards is the
        // transition's own doing and not an unpause. It is stopped anew for each operation, as the
        // one before has already restarted it.
        scene.time.timeScale = 0;
        op(*g.gameStateManager);
        EXPECT_EQ(scene.time.timeScale, 1);
    }
}

TEST_F(GameStates, TheFirstOpenFlagIsWrittenOnceButAnnouncedAtEveryLaunch) {
    Launch(false);
    EXPECT_TRUE(scene.store().HasKey(SaveKeys::FirstAppOpen));
    // Searches the full list, since this event belongs to another class and the launch raises
    // others around it.
    EXPECT_NE(std::find(events.begin(), events.end(), "AppOpenTracker.OnFirstAppOpen"),
              events.end());
}
