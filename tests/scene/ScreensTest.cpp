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
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"
#include "ui/LevelSelectUI.h"

namespace {
using Lines = std::vector<std::string>;

// The whole game headless, touched the way a player would: at the centre of a named object.
class GameScreens : public ::testing::Test {
  public:  // the case tables drive the game through them
    void Launch(bool accepted) {
        if (accepted) scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        EventTrace::SetRecorder([this](std::string_view name, std::string_view payload) {
            events.push_back(std::string(name) +
                             (payload.empty() ? "" : " " + std::string(payload)));
        });
        g = GameScene::Build(scene);
        scene.Start();
        Settle();
    }
    void TearDown() override { EventTrace::SetRecorder(nullptr); }

    // Long enough for the touch block after a screen switch to lift.
    void Settle() {
        for (int i = 0; i < 8; i++) scene.Frame(0.1f);
    }
    GameObject& Find(const std::string& name) {
        GameObject* object = scene.FindActive(name);
        if (!object) ADD_FAILURE() << "no object named " << name;
        return object ? *object : scene.Create("missing " + name);
    }
    void Tap(const std::string& name) {
        const auto centre = ui.CentreOf(Find(name));
        ASSERT_TRUE(centre.has_value()) << name;
        ui.PointerDown(*centre);
        ui.PointerUp(*centre);
    }
    void Click(const std::string& name) {
        Tap(name);
        Settle();
    }
    std::string Shown() const {
        std::string s;
        auto add = [&](Screen* screen, const char* name) {
            if (screen->Shown()) s += std::string(s.empty() ? "" : " ") + name;
        };
        add(g.privacyPolicy, "privacy");
        add(g.start, "start");
        add(g.levelSelect, "levelSelect");
        add(g.inGame, "inGame");
        add(g.end, "end");
        add(g.pause, "pause");
        return s;
    }
    Lines Raised(std::string_view prefix) const {
        Lines out;
        for (const auto& e : events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    Scene scene;
    UiSystem ui{scene};
    GameScene g;
    Lines events;
};

struct ScreenCase {
    const char* screen;
    void (*open)(GameScreens&);
    const char* primary;  // the screen's main action
};

// Each screen reached the way the game reaches it: a run is always started from level select,
// and the pause button only takes touches once the block after the switch has lifted.
void StartRun(GameScene& g) {
    g.gameStateManager->LevelSelect();
    g.gameStateManager->InGame();
}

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
};

class EachScreen : public GameScreens, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    Screen* Topmost() const {
        const std::string name = GetParam().screen;
        if (name == "privacy") return g.privacyPolicy;
        if (name == "start") return g.start;
        if (name == "levelSelect") return g.levelSelect;
        if (name == "inGame") return g.inGame;
        if (name == "pause") return g.pause;
        return g.end;
    }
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
    Launch(std::string(GetParam().screen) != "privacy");
    GetParam().open(*this);
    Settle();
    const auto buttons = ButtonsOf(Topmost()->gameObject());
    ASSERT_FALSE(buttons.empty());
    for (GameObject* button : buttons) {
        const UiRect rect = *ui.RectOf(*button);
        EXPECT_GE(rect.w, 140) << button->name;
        EXPECT_GE(rect.h, 140) << button->name;
        EXPECT_GE(rect.x, 48) << button->name;
        EXPECT_GE(rect.y, 48) << button->name;
        EXPECT_LE(rect.x + rect.w, 1080 - 48) << button->name;
        EXPECT_LE(rect.y + rect.h, 1920 - 48) << button->name;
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
    EXPECT_GT(primary.Centre().y, 960);
    for (GameObject* button : ButtonsOf(Topmost()->gameObject())) {
        const UiRect rect = *ui.RectOf(*button);
        EXPECT_LE(rect.w * rect.h, primary.w * primary.h) << button->name;
    }
}

TEST_P(EachScreen, EveryTextFitsInsideItsLabel) {
    Launch(std::string(GetParam().screen) != "privacy");
    GetParam().open(*this);
    Fonts fonts;
    std::vector<GameObject*> all;
    Topmost()->gameObject().ListActiveDescendants(all);
    for (GameObject* o : all) {
        const Label* label = o->GetComponent<Label>();
        if (!label) continue;
        const UiRect rect = *ui.RectOf(*o);
        const auto lines = TextLayout::Lay(label->Runs(1), fonts, label->wrap ? rect.w : 0);
        EXPECT_LE(TextLayout::Width(lines), rect.w) << o->Parent()->name << " / " << o->name;
        EXPECT_LE(TextLayout::Height(lines), rect.h) << o->Parent()->name << " / " << o->name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EachScreen, ::testing::ValuesIn(screenCases),
                         [](const auto& info) { return std::string(info.param.screen); });

TEST_F(GameScreens, ButtonNamesAreUnique) {
    Launch(false);
    std::vector<GameObject*> all;
    for (GameObject* root : scene.Roots()) root->ListActiveDescendants(all);
    std::set<std::string> names;
    for (GameObject* o : all)
        if (o->GetComponent<Button>()) {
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
    EXPECT_EQ(Raised("GameStateManager.OnGameStart").size(), 1u);
}

TEST_F(GameScreens, PauseResumesAndLeavesForTheMenuWithThePauseScreenClosed) {
    Launch(true);
    StartRun(g);
    Settle();
    Click("Pause Button");
    EXPECT_EQ(Shown(), "inGame pause");
    EXPECT_EQ(scene.time.timeScale, 0);
    Click("Resume Button");
    EXPECT_EQ(Shown(), "inGame");
    EXPECT_EQ(scene.time.timeScale, 1);
    Click("Pause Button");
    Click("Pause Menu Button");
    EXPECT_EQ(Shown(), "start");
    EXPECT_EQ(scene.time.timeScale, 1);
}

TEST_F(GameScreens, TheEndScreenRetriesOrGoesToTheMenu) {
    Launch(true);
    StartRun(g);
    g.gameStateManager->EndGame();
    Settle();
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
    g.gameStateManager->MainMenu();
    Tap("Play Button");
    EXPECT_EQ(Shown(), "start");
    Settle();
    Tap("Play Button");
    EXPECT_EQ(Shown(), "levelSelect");
}

TEST_F(GameScreens, TheMenuBackgroundMakesWayForTheRun) {
    Launch(true);
    EXPECT_TRUE(g.background->Shown());
    StartRun(g);
    EXPECT_FALSE(g.background->Shown());
    g.gameStateManager->EndGame();
    EXPECT_TRUE(g.background->Shown());
}

TEST_F(GameScreens, TapsOnTheRunHoldAndTurnButThePauseButtonTakesItsOwn) {
    Launch(true);
    StartRun(g);
    Settle();
    events.clear();
    Tap("Input Receiver");
    EXPECT_EQ(Raised("InputManager."), (Lines{"InputManager.OnHold", "InputManager.OnInput"}));
    events.clear();
    Tap("Pause Button");
    EXPECT_EQ(Raised("InputManager."), Lines{});
    EXPECT_EQ(Shown(), "inGame pause");
}

TEST_F(GameScreens, TheArrowsBrowseTheLevelsAndPlayStartsTheShownOne) {
    LevelInfo first, second;
    first.name = "Comet Alley";
    second.name = "Red Drift";
    Launch(true);
    Label& name = *Find("Level Name").GetComponent<Label>();
    g.levelSelectUI->levels.clear();
    Click("Play Button");
    EXPECT_EQ(name.text, "- ??? -");
    Click("Level Back Button");

    g.levelSelectUI->levels = {&first, &second};
    scene.store().SetInt(SaveKeys::LevelUnlocked(first.name), 0);
    scene.store().SetInt(SaveKeys::LevelUnlocked(second.name), 0);
    Click("Play Button");
    EXPECT_EQ(name.text, "- The Comet Alley -");
    Click("Level Right Button");
    Click("Level Right Button");  // stops at the last level
    EXPECT_EQ(name.text, "- The Red Drift -");
    EXPECT_EQ(Find("Level Number").GetComponent<Label>()->text, "Level 2");
    events.clear();
    Click("Level Play Button");
    EXPECT_EQ(Raised("LevelSelectUI.OnSelectLevel"),
              Lines{"LevelSelectUI.OnSelectLevel Red Drift"});
    EXPECT_EQ(Shown(), "inGame");
}
