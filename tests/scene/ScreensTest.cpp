/*
 * Drives the whole game through its screens and checks button layout, text fit, navigation,
 * pausing and what the menu popups store. A table of cases pairs each screen with a function that
 * opens it and with its main button; two parameterized suites run over that table, one of them
 * crossed with every language. The other tests launch the game, move by taps or by direct calls to
 * its managers, and then read the shown screens, the recorded events and the store.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "level/LevelInfo.h"
#include "platform/events/EventTrace.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"
#include "tests/platform/device/BrowserStandIn.h"
#include "tests/platform/device/MotorStandIn.h"
#include "tests/scene/TextFit.h"
#include "tests/scene/WholeGame.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/LevelSelectUI.h"
#include "ui/OptionsUI.h"
#include "ui/PauseUI.h"
#include "ui/RatePopup.h"

namespace {
using Lines = std::vector<std::string>;

// The whole game headless, touched the way a player would: at the centre of a named object.
class GameScreens : public ::testing::Test, public WholeGame {
  public:  // the case tables drive the game through them
    // Builds, starts and settles, so that a test's first tap is not lost to the block that follows
    // a screen switch. Settings that should already be stored when the game comes up go into the
    // store before this call.
    void Launch(bool accepted) {
        Build(accepted);
        scene.Start();
        Settle();
    }
    // Names the menu screens that are up, separated by spaces, as in "inGame pause". Popups such
    // as the daily reward are not in it, so tests ask those for Shown() themselves.
    std::string Shown() const { return WholeGame::ShownMenuScreens(g); }
};

// One row of the table. `open` is a plain function pointer, so its lambdas cannot capture anything
// and get the running fixture as their argument. `screen` serves both as the key for TopmostOf and
// as part of the test's name.
struct ScreenCase {
    const char* screen;
    void (*open)(GameScreens&);
    const char* primary;  // the screen's main action
};

// Each screen reached the way the game reaches it: a run is always started from level select,
// and the pause button only takes touches once the block after the switch has lifted.
void StartRun(GameScene& g) {
    // Nothing settles here, so a caller that goes on to tap has to settle first.
    g.gameStateManager->LevelSelect();
    g.gameStateManager->InGame();
}

// The first two rows open nothing: whether privacy or start comes up is decided by the argument
// the tests give to Launch.
const ScreenCase screenCases[] = {
    {"privacy", [](GameScreens&) {}, "Accept Button"},
    {"start", [](GameScreens&) {}, "Play Button"},
    {"levelSelect", [](GameScreens& t) { t.g.gameStateManager->LevelSelect(); },
     "Level Play Button"},
    {"inGame", [](GameScreens& t) { StartRun(t.g); }, "Pause Button"},
    {"pause",
     [](GameScreens& t) {
         StartRun(t.g);
         t.Settle();
         t.g.timePauser->PauseToggle();
     },
     "Resume Button"},
    {"end",
     [](GameScreens& t) {
         StartRun(t.g);
         t.g.gameStateManager->EndGame();
     },
     "Retry Button"},
    {"pauseConfirm",
     [](GameScreens& t) {
         StartRun(t.g);
         t.Settle();
         t.g.timePauser->PauseToggle();
         // Leaves the run paused with the question up, which is why the No button is there as the
         // main action.
         t.g.screens.pauseUI->BackToMenu();
     },
     "Menu No Button"},
    {"daily", [](GameScreens& t) { t.g.screens.dailyRewardsPopup->Open(); }, "Daily Claim Button"},
    {"dailyTaken",
     [](GameScreens& t) {
         // Claiming first makes the popup reopen in its taken state, with a close button in place
         // of the claim button.
         t.g.screens.dailyRewardsPopup->GetReward();
         t.g.screens.dailyRewardsPopup->Open();
     },
     "Daily Close Button"},
    {"rate", [](GameScreens& t) { t.g.screens.ratePopup->Open(); }, "Rate Button"},
    {"options", [](GameScreens& t) { t.g.screens.optionsUI->Open(); }, "Options Done Button"},
    {"optionsConfirm",
     [](GameScreens& t) {
         t.g.screens.optionsUI->Open();
         // Only puts up the question about deleting; the options stay open and Done stays the main
         // action.
         t.g.screens.optionsUI->DeleteData();
     },
     "Options Done Button"},
};

// The screen a case shows on top.
Screen* TopmostOf(const GameScene& g, const std::string& name) {
    if (name == "privacy") return g.screens.privacyPolicy;
    if (name == "start") return g.screens.start;
    if (name == "levelSelect") return g.screens.levelSelect;
    if (name == "inGame") return g.screens.inGame;
    // The question belongs to the pause screen itself, so both cases look at the same screen; the
    // daily and options pairs work the same way.
    if (name == "pause" || name == "pauseConfirm") return g.screens.pause;
    if (name == "daily" || name == "dailyTaken") return g.screens.dailyReward;
    if (name == "rate") return g.screens.rate;
    if (name == "options" || name == "optionsConfirm") return g.screens.options;
    // Reached for "end", but also for a name that is not listed above, so a new row in the table
    // needs its own branch here.
    return g.screens.end;
}

// Adds the parameter through WithParamInterface, because GameScreens already derives from Test and
// TestWithParam would bring in a second Test base.
class EachScreen : public GameScreens, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    Screen* Topmost() const { return TopmostOf(g, GetParam().screen); }
    // Takes active objects only, so buttons in a hidden box or page do not count. The input
    // receiver is left out because it takes the run's touches across the play field and is not a
    // button to aim at.
    std::vector<GameObject*> ButtonsOf(GameObject& root) const {
        std::vector<GameObject*> all, buttons;
        root.ListActiveDescendants(all);
        for (GameObject* o : all)
            if (o->GetComponent<Button>() && o->name != "Input Receiver") buttons.push_back(o);
        return buttons;
    }
};
}  // namespace

TEST_P(EachScreen, EveryButtonIsAThumbSizedTargetInsideTheMarginsThatNothingCovers) {
    // Only the privacy case launches without an accepted policy. The name is made a std::string
    // first, since comparing a const char* with a literal would compare addresses.
    Launch(std::string(GetParam().screen) != "privacy");
    GetParam().open(*this);
    Settle();
    const auto buttons = ButtonsOf(Topmost()->gameObject());
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(buttons.empty());
    for (GameObject* button : buttons) {
        // Limits are in units of the 1080 x 1920 reference screen. With the margin of 48, a button
        // 140 wide can have its x between 48 and 892, as 892 + 140 = 1032 = 1080 - 48.
        const UiRect rect = *ui.RectOf(*button);
        EXPECT_GE(rect.w, 140) << button->name;
        EXPECT_GE(rect.h, 140) << button->name;
        EXPECT_GE(rect.x, 48) << button->name;
        EXPECT_GE(rect.y, 48) << button->name;
        EXPECT_LE(rect.x + rect.w, 1080 - 48) << button->name;
        EXPECT_LE(rect.y + rect.h, 1920 - 48) << button->name;
        // The hit test answers with the object that would take the touch, so whatever lies over
        // the button's centre is named in the failure. It can be null, hence the check in the
        // message.
        GameObject* hit = ui.HitTest(*ui.CentreOf(*button));
        EXPECT_EQ(hit, button) << button->name << " is covered by "
                               << (hit ? hit->name : "nothing");
    }
}

TEST_P(EachScreen, TheMainActionIsTheBiggestButtonAndSitsInTheLowerHalf) {
    if (std::string(GetParam().screen) == "inGame")
        GTEST_SKIP() << "the run itself is the main action";
    Launch(std::string(GetParam().screen) != "privacy");
    GetParam().open(*this);
    const UiRect primary = *ui.RectOf(Find(GetParam().primary));
    // 960 is half of the 1920 units of height, and y grows downwards, so a greater y means the
    // lower half.
    EXPECT_GT(primary.Centre().y, 960);
    for (GameObject* button : ButtonsOf(Topmost()->gameObject())) {
        const UiRect rect = *ui.RectOf(*button);
        // Compares areas and allows ties: a 300 x 200 button passes beside a 400 x 150 main
        // action, both 60000. The main action is in the list too and passes as its own equal.
        EXPECT_LE(rect.w * rect.h, primary.w * primary.h) << button->name;
    }
}

// The case's screen name becomes the test's name, so it must be unique in the table and hold only
// characters that gtest accepts in names.
INSTANTIATE_TEST_SUITE_P(Cases, EachScreen, ::testing::ValuesIn(screenCases),
                         [](const auto& info) { return std::string(info.param.screen); });

namespace {
// Each screen as its components fill it, in every shipped language.
class EachScreenInEachLanguage
    : public GameScreens,
      public ::testing::WithParamInterface<std::tuple<ScreenCase, std::string>> {
  protected:
    // The language is set through a static call and would outlive this fixture; other tests
    // compare English texts, so English is put back.
    void TearDown() override { Strings::Use("en"); }
};
}  // namespace

TEST_P(EachScreenInEachLanguage, EveryTextFitsInsideItsLabelWithEveryGlyphDrawn) {
    const auto& [screen, language] = GetParam();
    // Chosen before the launch, so that the components fill their labels in this language from the
    // start.
    Strings::Use(language);
    Launch(std::string(screen.screen) != "privacy");
    screen.open(*this);
    Fonts fonts;
    std::vector<GameObject*> all;
    TopmostOf(g, screen.screen)->gameObject().ListActiveDescendants(all);
    // Each fault is a failure of its own and ADD_FAILURE does not stop the test, so one run lists
    // all the texts that do not fit.
    for (GameObject* o : all)
        if (const Label* label = o->GetComponent<Label>())
            for (const std::string& fault : TextFaults(*label, *ui.RectOf(*o), fonts))
                ADD_FAILURE() << o->Parent()->name << " / " << o->name << " \"" << label->text
                              << "\" " << fault;
}

// Combine pairs every case with every language: the 12 cases in 3 languages would make 36 tests.
INSTANTIATE_TEST_SUITE_P(Cases, EachScreenInEachLanguage,
                         ::testing::Combine(::testing::ValuesIn(screenCases),
                                            ::testing::ValuesIn(Strings::Languages())),
                         [](const auto& info) {
                             // Gives names such as "start_en". std::get is used because the comma
                             // of a structured binding would split the macro's arguments, and a
                             // language code with a hyphen would not be a valid test name.
                             return std::string(std::get<0>(info.param).screen) + "_" +
                                    std::get<1>(info.param);
                         });

// Tests find buttons by name, so two active ones with the same name would leave it open which of
// them a click reaches.
TEST_F(GameScreens, ButtonNamesAreUnique) {
    Launch(false);
    std::vector<GameObject*> all;
    for (GameObject* root : scene.Roots()) root->ListActiveDescendants(all);
    std::set<std::string> names;
    for (GameObject* o : all)
        if (o->GetComponent<Button>()) {
            // insert reports false in `second` when the name is already in the set, which marks
            // the duplicate.
            EXPECT_TRUE(names.insert(o->name).second) << o->name;
        }
}

TEST_F(GameScreens, TheButtonsLeadThroughTheMenusIntoARunAndBack) {
    Launch(false);
    EXPECT_EQ(Shown(), "privacy");
    Click("Accept Button");
    EXPECT_EQ(Shown(), "start");
    Click("Play Button");
    EXPECT_EQ(Shown(), "levelSelect");
    Click("Level Back Button");
    EXPECT_EQ(Shown(), "start");
    Click("Play Button");
    Click("Level Play Button");
    EXPECT_EQ(Shown(), "inGame");
    // Exactly one start: going back and forth through the menus must not have begun a run.
    EXPECT_EQ(Raised("GameStateManager.OnGameStart").size(), 1u);
}

TEST_F(GameScreens, PauseResumesAndLeavesForTheMenuOnlyThroughItsQuestion) {
    Launch(true);
    StartRun(g);
    Settle();
    Click("Pause Button");
    EXPECT_EQ(Shown(), "inGame pause");
    // A time scale of 0 is what stops the run while the pause screen is up.
    EXPECT_EQ(scene.time.timeScale, 0);
    Click("Resume Button");
    EXPECT_EQ(Shown(), "inGame");
    EXPECT_EQ(scene.time.timeScale, 1);

    Click("Pause Button");
    Click("Pause Menu Button");
    EXPECT_EQ(Shown(), "inGame pause") << "leaving asks first";
    EXPECT_NE(scene.FindActive("Menu Yes Button"), nullptr);
    // The question takes the place of the pause buttons instead of lying over them.
    EXPECT_EQ(scene.FindActive("Resume Button"), nullptr);
    Click("Menu No Button");
    EXPECT_NE(scene.FindActive("Resume Button"), nullptr);
    // Answering No leads back to the pause buttons, not into the run, so time still stands.
    EXPECT_EQ(scene.time.timeScale, 0);

    // Drops the pause and resume events raised so far, so the checks below see only what leaving
    // and the next run raise.
    events.clear();
    Click("Pause Menu Button");
    Click("Menu Yes Button");
    // Raised matches by the start of the line, so "TimePauser." covers every event of that class.
    EXPECT_EQ(Raised("TimePauser."), Lines{}) << "leaving a paused run does not unpause it";
    EXPECT_EQ(Raised("GameStateManager.OnGameExit").size(), 1u);
    // Time runs again although no unpause event was raised, so a listener to those events does not
    // hear of this.
    EXPECT_EQ(scene.time.timeScale, 1);
    // The menu leaves the pause screen as it was; what it held is gone with the run.
    EXPECT_EQ(Shown(), "start pause");
    EXPECT_EQ(scene.FindActive("Pause Box"), nullptr);
    // The pause screen still counts as shown, so this makes sure it does not take the touches
    // meant for the menu.
    EXPECT_EQ(ui.HitTest(*ui.CentreOf(Find("Play Button"))), &Find("Play Button"));

    StartRun(g);
    Settle();
    // The events have not been cleared since the menu was left, so this covers both the exit and
    // the new start.
    EXPECT_EQ(Raised("TimePauser."), Lines{}) << "nor does the next run";
    Click("Pause Button");
    // The pause screen opens on its buttons again, not on the question answered in the last run.
    EXPECT_NE(scene.FindActive("Resume Button"), nullptr);
}

TEST_F(GameScreens, TheEndScreenRetriesOrGoesToTheMenu) {
    Launch(true);
    StartRun(g);
    g.gameStateManager->EndGame();
    Settle();
    // Retry goes straight into a new run, without passing through level select.
    Click("Retry Button");
    EXPECT_EQ(Shown(), "inGame");
    g.gameStateManager->EndGame();
    Settle();
    Click("End Menu Button");
    EXPECT_EQ(Shown(), "start");
}

TEST_F(GameScreens, ATapRightAfterAScreenSwitchIsSwallowed) {
    Launch(true);
    g.gameStateManager->LevelSelect();
    // Two switches that end on the start screen again: the button is in place, but the block on
    // touches is fresh.
    g.gameStateManager->MainMenu();
    // Tapped without settling in between, so the touch falls inside the block; the same tap after
    // Settle goes through.
    Tap("Play Button");
    EXPECT_EQ(Shown(), "start");
    Settle();
    Tap("Play Button");
    EXPECT_EQ(Shown(), "levelSelect");
}

TEST_F(GameScreens, TheMenuBackgroundMakesWayForTheRun) {
    Launch(true);
    EXPECT_TRUE(g.screens.background->Shown());
    // No settling before the checks: the background has to change together with the state, not
    // some frames later.
    StartRun(g);
    EXPECT_FALSE(g.screens.background->Shown());
    g.gameStateManager->EndGame();
    EXPECT_TRUE(g.screens.background->Shown());
}

TEST_F(GameScreens, TapsOnTheRunHoldAndTurnButThePauseButtonTakesItsOwn) {
    Launch(true);
    StartRun(g);
    Settle();
    events.clear();
    Tap("Input Receiver");
    // The list is compared whole, so an extra or repeated event fails as well as a missing one.
    EXPECT_EQ(Raised("InputManager."), (Lines{"InputManager.OnHold", "InputManager.OnInput"}));
    events.clear();
    Tap("Pause Button");
    // The touch ends at the pause button; if it went through to the receiver below, pausing would
    // also steer.
    EXPECT_EQ(Raised("InputManager."), Lines{});
    EXPECT_EQ(Shown(), "inGame pause");
}

TEST_F(GameScreens, TheArrowsBrowseTheLevelsAndPlayStartsTheShownOne) {
    LevelInfo first, second;
    first.name = "Comet Alley";
    second.name = "Red Drift";
    Launch(true);
    Label& name = *Find("Level Name").GetComponent<Label>();
    // With no levels to browse, the screen must still open, and it shows a placeholder for the
    // name.
    g.screens.levelSelectUI->levels.clear();
    Click("Play Button");
    EXPECT_EQ(name.text, "- ??? -");
    Click("Level Back Button");

    g.screens.levelSelectUI->levels = {&first, &second};
    // The stored value is 0, and Play still starts the second level below, so do not read this key
    // as a flag where 0 means locked.
    scene.store().SetInt(SaveKeys::LevelUnlocked(first.name), 0);
    scene.store().SetInt(SaveKeys::LevelUnlocked(second.name), 0);
    Click("Play Button");
    // The label adds "- The" and "-" around the plain level name, while the event further down
    // carries the plain name.
    EXPECT_EQ(name.text, "- The Comet Alley -");
    Click("Level Right Button");
    Click("Level Right Button");  // stops at the last level
    EXPECT_EQ(name.text, "- The Red Drift -");
    // The shown number counts from one, so the level at index 1 is "Level 2".
    EXPECT_EQ(Find("Level Number").GetComponent<Label>()->text, "Level 2");
    events.clear();
    Click("Level Play Button");
    // The event names the level that was browsed to, which shows that Play takes the current
    // choice and not the first level.
    EXPECT_EQ(Raised("LevelSelectUI.OnSelectLevel"),
              Lines{"LevelSelectUI.OnSelectLevel Red Drift"});
    EXPECT_EQ(Shown(), "inGame");
}

namespace {
// The game as a player has it; only the system's browser is a stand-in, so a link button takes
// the same way out as in a window.
class MenuPopups : public GameScreens {
  protected:
    // Also looks below the named object, so a button's name gives the text written on it.
    const Label& Text(const std::string& name) {
        return *Find(name).GetComponentInChildren<Label>();
    }
    // The badge comes and goes by its image being enabled, so finding the object says nothing
    // about whether it is seen.
    bool BadgeShown() { return Find("Gift Badge").GetComponent<Image>()->Enabled(); }

    // As a member it exists before the test body launches the game, and it stays until the test is
    // over.
    BrowserStandIn browser;
};
}  // namespace

TEST_F(MenuPopups, TheGiftButtonOpensTheDailyRewardAndItsBadgeGoesWithTheClaim) {
    Launch(true);
    EXPECT_TRUE(BadgeShown());
    Click("Gift Button");
    // The popup lies over the start screen, which remains the current menu screen.
    EXPECT_EQ(Shown(), "start");
    EXPECT_TRUE(g.screens.dailyReward->Shown());
    EXPECT_NE(Text("Reward Text").text.find("+50"), std::string::npos) << Text("Reward Text").text;
    // Claim and close are never offered together: here only claim is up, and after the claim only
    // close.
    EXPECT_EQ(scene.FindActive("Daily Close Button"), nullptr);
    Click("Daily Claim Button");
    EXPECT_FALSE(g.screens.dailyReward->Shown());
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 50);
    EXPECT_EQ(Text("Shard Count").text, "50");
    EXPECT_FALSE(BadgeShown());
    // The popup can still be opened after the claim, but offers nothing more to take.
    Click("Gift Button");
    EXPECT_EQ(scene.FindActive("Daily Claim Button"), nullptr);
    Click("Daily Close Button");
    EXPECT_FALSE(g.screens.dailyReward->Shown());
}

TEST_F(MenuPopups, TheSettingsButtonOpensTheOptionsWhoseTogglesShowTheStoredSettings) {
    // Neither 0 nor 1: it shows as OFF, and the click below stores 1, so a value other than 1 is
    // treated as off.
    scene.store().SetInt(SaveKeys::Music, 5);
    Launch(true);
    Click("Settings Button");
    EXPECT_TRUE(g.screens.options->Shown());
    EXPECT_EQ(Text("Music Toggle Button").text, "OFF");
    EXPECT_EQ(Text("SFX Toggle Button").text, "ON");
    Click("Music Toggle Button");
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Music, 1), 1);
    EXPECT_EQ(Text("Music Toggle Button").text, "ON");
    Click("SFX Toggle Button");
    EXPECT_EQ(Text("SFX Toggle Button").text, "OFF");
    Click("Options Done Button");
    EXPECT_FALSE(g.screens.options->Shown());
}

// The comfort settings are off until turned on, on the options' second page; Back and Done
// both leave it, Done with the first page.
TEST_F(MenuPopups, TheSecondOptionsPageTogglesReducedMotionFromOff) {
    Launch(true);
    Click("Settings Button");
    EXPECT_FALSE(g.screens.optionsUI->morePage->Shown());
    Click("More Options Button");
    EXPECT_TRUE(g.screens.optionsUI->morePage->Shown());
    EXPECT_TRUE(g.screens.options->Shown());
    EXPECT_EQ(Text("Reduced Motion Toggle Button").text, "OFF");
    // Showing OFF must not write the setting; the key appears only once the player has chosen.
    EXPECT_FALSE(scene.store().HasKey(SaveKeys::ReducedMotion));
    Click("Reduced Motion Toggle Button");
    EXPECT_EQ(scene.store().GetInt(SaveKeys::ReducedMotion, 0), 1);
    EXPECT_EQ(Text("Reduced Motion Toggle Button").text, "ON");
    EXPECT_EQ(Text("Music Toggle Button").text, "ON");  // the sound settings stay as they were
    EXPECT_FALSE(scene.store().HasKey(SaveKeys::Music));
    Click("More Options Back Button");
    EXPECT_FALSE(g.screens.optionsUI->morePage->Shown());
    EXPECT_TRUE(g.screens.options->Shown());
    Click("More Options Button");
    Click("Reduced Motion Toggle Button");
    EXPECT_EQ(Text("Reduced Motion Toggle Button").text, "OFF");
    // The fallback of 1 is the opposite of the expected 0, so a missing key fails here instead of
    // passing for off.
    EXPECT_EQ(scene.store().GetInt(SaveKeys::ReducedMotion, 1), 0);
    Click("More Options Back Button");
    Click("Options Done Button");
    EXPECT_FALSE(g.screens.options->Shown());
}

// Vibration is on from the start where the device can vibrate, off where it cannot; the row
// shows what is stored once the player has chosen.
TEST_F(MenuPopups, TheVibrationRowShowsTheStoredChoiceElseWhetherTheDeviceCanVibrate) {
    // In the fourth row a stored 1 wins over a device that cannot vibrate. In the last, 7 is not
    // 1, so the row shows OFF and the click stores 1.
    const struct {
        bool device;
        int stored;  // -1: nothing stored
        const char* shown;
        int afterClick;
    } cases[] = {
        {true, -1, "ON", 0}, {false, -1, "OFF", 1}, {true, 0, "OFF", 1},
        {false, 1, "ON", 0}, {true, 7, "OFF", 1},
    };
    Launch(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.device) + " " + std::to_string(c.stored));
        // Replaces the device for one pass of the loop only. The game is already running by then,
        // so the row has to ask again when its page opens.
        MotorStandIn motor(c.device);
        // The click of the pass before left a value in the store, so a case with nothing stored
        // has to delete the key.
        if (c.stored >= 0)
            scene.store().SetInt(SaveKeys::Vibration, c.stored);
        else
            scene.store().DeleteKey(SaveKeys::Vibration);
        Click("Settings Button");
        Click("More Options Button");
        EXPECT_EQ(Text("Vibration Toggle Button").text, c.shown);
        Click("Vibration Toggle Button");
        // The fallback of -1 is neither result, so a click that stored nothing fails for both on
        // and off.
        EXPECT_EQ(scene.store().GetInt(SaveKeys::Vibration, -1), c.afterClick);
        EXPECT_EQ(Text("Vibration Toggle Button").text, c.afterClick ? "ON" : "OFF");
        // Closes both pages, so the next pass starts from the menu and opens the row afresh.
        Click("More Options Back Button");
        Click("Options Done Button");
    }
}

TEST_F(MenuPopups, TheHazardMarksRowIsOffUntilTurnedOn) {
    Launch(true);
    Click("Settings Button");
    Click("More Options Button");
    EXPECT_EQ(Text("Colour Blind Toggle Button").text, "OFF");
    Click("Colour Blind Toggle Button");
    EXPECT_EQ(scene.store().GetInt(SaveKeys::ColourBlind, 0), 1);
    EXPECT_EQ(Text("Colour Blind Toggle Button").text, "ON");
    EXPECT_FALSE(scene.store().HasKey(SaveKeys::ReducedMotion)) << "its neighbour stays as it was";
}

// With reduced motion an opening screen only fades in; the rise comes back with the setting.
TEST_F(MenuPopups, ReducedMotionTakesTheRiseOutOfEveryScreensIntro) {
    Launch(true);
    EXPECT_GT(g.screens.options->introSlide, 0);
    // Kept so that turning the setting off again is checked against the exact earlier value, not
    // merely against being above 0.
    const float slide = g.screens.options->introSlide;
    Click("Settings Button");
    Click("More Options Button");
    Click("Reduced Motion Toggle Button");
    // Read while the options are still open: the change reaches the screens at once, without a
    // restart.
    EXPECT_EQ(g.screens.options->introSlide, 0);
    EXPECT_EQ(g.screens.optionsUI->morePage->introSlide, 0);
    EXPECT_GT(g.screens.options->introSeconds, 0);  // the fade stays
    Click("Reduced Motion Toggle Button");
    EXPECT_EQ(g.screens.options->introSlide, slide);
}

// Everything goes; what comes back is only what the game rebuilds for a first launch.
TEST_F(MenuPopups, DeletingAllDataLeadsBackToThePrivacyScreenWithOnlyTheDefaults) {
    Launch(true);
    Store& store = scene.store();
    store.SetInt(SaveKeys::Shard, 300);
    store.SetInt(SaveKeys::Music, 0);
    store.SetInt(SaveKeys::DailyRewardClaimed, 0);
    store.SetInt(SaveKeys::Rated, 0);
    // A key built from a level's name, so the deletion is checked beyond the fixed keys.
    store.SetInt(SaveKeys::LevelHighScore("Tall"), 900);
    store.SetInt(SaveKeys::CurLevel, 2);
    Click("Settings Button");
    Click("Delete Data Button");
    // Cancelling first shows that the first button only asks: the balance is untouched and the
    // button is back.
    Click("Delete Cancel Button");
    EXPECT_EQ(store.GetInt(SaveKeys::Shard, 0), 300);
    EXPECT_NE(scene.FindActive("Delete Data Button"), nullptr);

    // From here on, the single OnFirstAppOpen expected below can only come from the deletion, not
    // from the launch.
    events.clear();
    Click("Delete Data Button");
    Click("Delete Confirm Button");
    for (auto key : {SaveKeys::AcceptedPolicy, SaveKeys::Shard, SaveKeys::Music,
                     SaveKeys::DailyRewardClaimed, SaveKeys::Rated, SaveKeys::LastDate})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_FALSE(store.HasKey(SaveKeys::LevelHighScore("Tall")));
    EXPECT_TRUE(store.HasKey(SaveKeys::FirstAppOpen));
    ASSERT_FALSE(g.level.levels.empty());
    EXPECT_TRUE(store.HasKey(SaveKeys::LevelUnlocked(g.level.levels.front()->name)));
    // The fallback of -1 tells a missing key from a stored 0: the level choice was 2 and has been
    // written anew as 0.
    EXPECT_EQ(store.GetInt(SaveKeys::CurLevel, -1), 0);
    EXPECT_EQ(Shown(), "privacy");
    EXPECT_FALSE(g.screens.options->Shown());
    EXPECT_EQ(Raised("GameStateManager.OnSwitchMenu"),
              Lines{"GameStateManager.OnSwitchMenu PrivacyPolicy"});
    EXPECT_EQ(Raised("AppOpenTracker.OnFirstAppOpen").size(), 1u);
    EXPECT_EQ(Text("Shard Count").text, "") << "the counter hides with the balance";
    // The stored 0 is gone with the rest, so the row falls back to its default of ON.
    EXPECT_EQ(Text("Music Toggle Button").text, "ON");
    EXPECT_TRUE(BadgeShown()) << "today's reward is claimable again at once";

    Click("Accept Button");
    EXPECT_EQ(Shown(), "start");
    EXPECT_TRUE(store.HasKey(SaveKeys::AcceptedPolicy));
}

TEST_F(MenuPopups, TheRateButtonOpensTheStorePageAndBooksTheRewardOnce) {
    Launch(true);
    g.screens.ratePopup->Open();
    Settle();
    EXPECT_NE(Text("Rate Text").text.find("50"), std::string::npos) << Text("Rate Text").text;
    Click("Rate Button");
    EXPECT_FALSE(g.screens.rate->Shown());
    const Lines opened = browser.Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    // rfind with position 0 tries only the start of the string, so 0 means the address begins with
    // this prefix.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u) << opened[0];
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 50);
    EXPECT_EQ(Text("Shard Count").text, "50");

    g.screens.ratePopup->Open();
    Settle();
    // The text changes once the reward has been booked, so it no longer promises the 50.
    EXPECT_EQ(Text("Rate Text").text, "You already rate, Continue?");
    Click("Rate Button");
    EXPECT_EQ(browser.Opened(2).size(), 2u);
    // The page opens a second time, yet the balance stays at 50: the reward is tied to the first
    // visit.
    EXPECT_EQ(scene.store().GetInt(SaveKeys::Shard, 0), 50);
    g.screens.ratePopup->Open();
    Settle();
    Click("Rate Later Button");
    EXPECT_FALSE(g.screens.rate->Shown());
    // Still two from before: Later closes the prompt without opening the page.
    EXPECT_EQ(browser.Opened(2).size(), 2u);
}

// Opening the prompt by hand also ends the one it would open by itself.
TEST_F(MenuPopups, TheOptionsOpenTheRatePromptInTheirPlace) {
    Launch(true);
    Click("Settings Button");
    Click("Options Rate Button");
    EXPECT_FALSE(g.screens.options->Shown());
    EXPECT_TRUE(g.screens.rate->Shown());
    EXPECT_TRUE(scene.store().HasKey(SaveKeys::FirstRatePrompt));
    // Being shown is not enough: the rate button must also get the touch, with nothing of the
    // options in front of it.
    EXPECT_EQ(ui.HitTest(*ui.CentreOf(Find("Rate Button"))), &Find("Rate Button"));
}

TEST_F(MenuPopups, ThePrivacyLinkOpensThePolicyPage) {
    Launch(false);
    Click("Privacy Link Button");
    const Lines opened = browser.Opened(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("privacy"), std::string::npos) << opened[0];
    // Reading the policy does not accept it, so the player is still on the privacy screen.
    EXPECT_EQ(Shown(), "privacy");
}

TEST_F(MenuPopups, EveryRunStartShowsTheHintOverThePlayField) {
    Launch(true);
    const Label& hint = Text("Start Hint");
    // The hint exists before a run as well and is hidden only by its alpha of 0.
    EXPECT_EQ(hint.colour.a, 0);
    StartRun(g);
    Settle();
    EXPECT_GT(hint.colour.a, 0);
    // The label is drawn above the play field, but a touch at its centre still reaches the
    // receiver, so the first tap of a run counts.
    EXPECT_EQ(ui.HitTest(*ui.CentreOf(Find("Start Hint"))), &Find("Input Receiver"))
        << "the hint takes no touches from the run";
}
