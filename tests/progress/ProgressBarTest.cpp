#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "progress/ProgressBar.h"
#include "tests/level/LevelRun.h"

namespace {
// The real level flow with the two bars. The level does not scroll by itself: the tests put
// its end where they want it, as a share of the way it had to go.
class Progress : public LevelRun {
  protected:
    void SetUp() override {
        LevelRun::SetUp();
        bar.inGameProgressBar = &inGameBar;
        bar.endProgressBar = &endBar;
        Launch(Tall(0));
    }

    // Starts a run and lets the bar find the path and the level end, which the spawner places
    // only after the bar's first look.
    void StartRun() {
        game.InGame();
        Frames(3);
    }
    // Moves the level so that its end is `share` of the way from where it was placed to the path.
    void BringEndTo(float share) {
        GameObject* path = scene.FindActive("Player Path");
        GameObject* end = scene.FindActive("Level End");
        ASSERT_TRUE(path && end);
        GameObject& levelObject = *Levels().back();
        if (levelObject.Handle() != placedLevel) {
            placedLevel = levelObject.Handle();
            placedEnd = end->WorldPosition();
        }
        const Vec3 target = placedEnd + (path->WorldPosition() - placedEnd) * share;
        levelObject.SetWorldPosition(levelObject.WorldPosition() + (target - end->WorldPosition()));
    }
    static bool Shown(const Slider& slider) { return slider.gameObject().ActiveSelf(); }

    static Slider& MakeBar(GameObject& parent, const char* name) {
        return parent.scene().Create(name, &parent).AddComponent<Slider>();
    }

    // Made before the level flow, so the bar hears a run start before the spawner, as in the game.
    GameObject& ui = scene.Create("UI");
    ProgressBar& bar = ui.AddComponent<ProgressBar>();
    Slider& inGameBar = MakeBar(ui, "In Game Bar");
    Slider& endBar = MakeBar(ui, "End Bar");
    ObjectHandle placedLevel;  // the level object whose end was last moved, and where it was
    Vec3 placedEnd;
};
}  // namespace

TEST_F(Progress, BeforeAnyRunTheInGameBarIsShownEmptyAndTheEndBarHidden) {
    EXPECT_TRUE(Shown(inGameBar));
    EXPECT_EQ(inGameBar.Value(), 0);
    EXPECT_FALSE(Shown(endBar));
}

TEST_F(Progress, ARunThatEndsPartWayShowsTheShareReachedOnTheEndBar) {
    for (float share : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(share);
        StartRun();
        BringEndTo(share);
        Frames(3);
        EXPECT_NEAR(inGameBar.Value(), share, 1e-3f);
        game.EndGame();
        EXPECT_FALSE(Shown(inGameBar));
        EXPECT_TRUE(Shown(endBar));
        EXPECT_NEAR(endBar.Value(), share, 1e-3f);
        game.MainMenu();
        Frames(1);
    }
}

TEST_F(Progress, TheBarMovesEveryThreeTenthsOfASecondNotEveryFrame) {
    StartRun();
    BringEndTo(0.5f);
    Frames(2);
    EXPECT_EQ(inGameBar.Value(), 0);
    Frames(1);
    EXPECT_NEAR(inGameBar.Value(), 0.5f, 1e-3f);
}

TEST_F(Progress, PassingTheLevelsEndRemovesTheBarForTheRestOfTheRun) {
    StartRun();
    BringEndTo(0.5f);
    Frames(3);
    TouchEnd(*Levels().back());
    EXPECT_FALSE(Shown(inGameBar));
    Frames(40);  // the next, endless copy of the level is placed meanwhile
    game.EndGame();
    EXPECT_FALSE(Shown(endBar));
    game.Revive();
    EXPECT_FALSE(Shown(inGameBar));
}

// A revive continues the same run, so the bar goes on from where the run was, and the next end
// shows how far the run got in all.
TEST_F(Progress, AfterAReviveTheBarTracksOnAndTheNextEndShowsTheProgressReached) {
    StartRun();
    BringEndTo(0.25f);
    Frames(3);
    game.EndGame();
    EXPECT_NEAR(endBar.Value(), 0.25f, 1e-3f);
    game.Revive();
    EXPECT_TRUE(Shown(inGameBar));
    EXPECT_FALSE(Shown(endBar));
    EXPECT_NEAR(inGameBar.Value(), 0.25f, 1e-3f);
    BringEndTo(0.75f);
    Frames(3);
    EXPECT_NEAR(inGameBar.Value(), 0.75f, 1e-3f);
    game.EndGame();
    EXPECT_FALSE(Shown(inGameBar));
    EXPECT_TRUE(Shown(endBar));
    EXPECT_NEAR(endBar.Value(), 0.75f, 1e-3f);
}

TEST_F(Progress, LeavingForTheMenuPutsBothBarsBackToEmpty) {
    StartRun();
    BringEndTo(0.5f);
    Frames(3);
    game.EndGame();
    game.MainMenu();
    EXPECT_TRUE(Shown(inGameBar));
    EXPECT_EQ(inGameBar.Value(), 0);
    EXPECT_FALSE(Shown(endBar));
    EXPECT_EQ(endBar.Value(), 0);
}

// A retry starts a run straight from the end screen: the bar's first look still finds the last
// run's path and level end, which go away moments later on the same run start.
TEST_F(Progress, ARetryMeasuresTheNewLevelNotTheLastRuns) {
    StartRun();
    BringEndTo(0.5f);
    Frames(3);
    game.EndGame();
    game.InGame();
    EXPECT_TRUE(Shown(inGameBar));
    EXPECT_FALSE(Shown(endBar));
    EXPECT_EQ(inGameBar.Value(), 0);
    Frames(3);
    BringEndTo(0.25f);
    Frames(3);
    EXPECT_NEAR(inGameBar.Value(), 0.25f, 1e-3f);
}
