/*
 * Steps a PathNav along a one-unit path in frames of 0.1 s and checks its parameter after each
 * stretch. RunNavigator starts a task that first waits 0.2 s of game time and then moves by speed
 * times frame time, 0.1 per frame at the default speed. Taps and holds reach it through the
 * InputManager, and the end of a run, a revive or a new run through the GameStateManager. Tests
 * that use several navigators switch each one off before making the next, since they share the
 * same path and input.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/GameStateManager.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "steering/InputManager.h"
#include "steering/PathInfo.h"
#include "steering/PathNav.h"

namespace {
// A navigator on a straight path from x = 0 to x = 1, so its position is its parameter.
// Frames are 0.1 s: the first wait of 0.2 s ends on the second frame, which moves.
class Navigator : public ::testing::Test {
  protected:
    static constexpr float dt = 0.1f;

    void SetUp() override {
        GameObject& managers = scene.Create("Managers");
        game = &managers.AddComponent<GameStateManager>();
        input = &managers.AddComponent<InputManager>();
        GameObject& pathObject = scene.Create("Path");
        scene.Create("Start", &pathObject);
        scene.Create("End", &pathObject).localPosition = {1, 0, 0};
        path = &pathObject.AddComponent<PathInfo>();
        scene.Start();
        scene.Frame(dt);  // first starts
    }
    // A navigator set up by `setup`, then switched on, as a template comes out of the pool.
    template <class Setup>
    PathNav& MakeNav(Setup setup) {
        GameObject& object = scene.Create("Navigator");
        // Inactive until setup has run, so that start point and direction are set before the
        // component is enabled.
        object.SetActive(false);
        PathNav& nav = object.AddComponent<PathNav>();
        nav.path = path;
        setup(nav);
        object.SetActive(true);
        return nav;
    }
    void Frames(int n) {
        for (int k = 0; k < n; k++) scene.Frame(dt);
    }
    static float X(const PathNav& nav) { return nav.gameObject().localPosition->x; }

    Scene scene;
    GameStateManager* game = nullptr;
    InputManager* input = nullptr;
    PathInfo* path = nullptr;
};
}  // namespace

TEST_F(Navigator, HalfSpeedTakesTwoSecondsFromStartToEndAfterTheFirstWait) {
    // At speed 0.5 a frame moves 0.05: frame 1 waits, frames 2 to 11 make ten steps to 0.5, and
    // nine more reach 0.95.
    PathNav& nav = MakeNav([](PathNav& n) { n.moveSpd = 0.5f; });
    nav.RunNavigator();
    Frames(1);
    EXPECT_EQ(nav.CurLerp(), 0) << "still in the first 0.2 s";
    // The frame that ends the wait moves already, so the end comes one frame before 2.2 s.
    Frames(10);
    EXPECT_NEAR(nav.CurLerp(), 0.5f, 1e-4f);
    Frames(9);
    EXPECT_NEAR(nav.CurLerp(), 0.95f, 1e-4f);
    // The first of these brings the sum to about 1; the second covers a sum that rounds to just
    // under it. The end itself is written as exactly 1.
    Frames(2);
    EXPECT_EQ(nav.CurLerp(), 1);
    EXPECT_EQ(X(nav), 1);
}

TEST_F(Navigator, ALoopingPathWrapsAroundAtEitherEnd) {
    path->loop = true;
    struct Case {
        float start;
        bool reverse;
        bool held;
        float expected;
    };
    // Moving rows take one step of 0.1: 0.95 + 0.1 = 1.05 wraps to 0.05, and 0.02 - 0.1 = -0.08
    // wraps to 0.92. Held rows do not step at all, yet a navigator on the end it is heading for
    // still changes over to the other end.
    const Case cases[] = {
        {0.95f, false, false, 0.05f},
        {0.02f, true, false, 0.92f},
        {0, true, true, 1},  // standing exactly on 0 while heading for it
        {1, false, true, 0},
    };
    for (const Case& c : cases) {
        PathNav& nav = MakeNav([&](PathNav& n) {
            n.startPoint = c.start;
            n.startReverse = c.reverse;
            n.affectedByHold = true;
        });
        if (c.held) input->Hold();
        nav.RunNavigator();
        Frames(2);
        EXPECT_NEAR(nav.CurLerp(), c.expected, 1e-5f)
            << "from " << c.start << (c.reverse ? " in reverse" : "");
        // Ends the hold, which would otherwise carry over to the next row's navigator.
        input->Input();
        nav.gameObject().SetActive(false);
    }
}

// Before, a step too large for the unit-by-unit wrap to change never came back.
TEST_F(Navigator, AnyFrameEndsWithTheParameterOnThePathWhateverTheSpeed) {
    struct Case {
        float moveSpd;
        bool loop;
        bool reverse;
    };
    // At 1e12 one frame is a step of 1e11, where neighbouring floats lie 8192 apart, so taking
    // away 1 changes nothing. Infinity has no remainder at all and could turn into NaN.
    const float huge = 1e12f, inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {huge, true, false}, {huge, true, true}, {3e38f, true, false},
        {inf, true, false},  {inf, true, true},  {huge, false, false},
    };
    for (const Case& c : cases) {
        path->loop = c.loop;
        PathNav& nav = MakeNav([&](PathNav& n) {
            n.moveSpd = c.moveSpd;
            n.startPoint = 0.5f;
            n.startReverse = c.reverse;
        });
        nav.RunNavigator();
        // One frame of waiting and three of moving, so the result of one huge step is also the
        // start of the next.
        Frames(4);
        // NaN fails both comparisons, so this pair rules it out as well.
        EXPECT_GE(nav.CurLerp(), 0) << c.moveSpd;
        EXPECT_LE(nav.CurLerp(), 1) << c.moveSpd;
        nav.gameObject().SetActive(false);
    }
}

TEST_F(Navigator, EndActionsHaltStopOrBounceAtTheEndOfAnOpenPath) {
    struct Case {
        PathEndAction action;
        float afterEnd;  // one frame after it reached the end
        float afterTap;  // one frame after a tap there
    };
    // Halt keeps the task alive at the end, so the tap's flip works and the next frame goes from 1
    // to 0.9.
    const Case cases[] = {
        {PathEndAction::Halt, 1, 0.9f},
        {PathEndAction::Stop, 1, 1},        // the task has ended: even a tap moves nothing
        {PathEndAction::Reverse, 0.9f, 1},  // bounced away, then turned back by the tap
    };
    for (const Case& c : cases) {
        PathNav& nav = MakeNav([&](PathNav& n) {
            n.startPoint = 0.85f;
            n.pathEndAction = c.action;
            n.inputAction = InputAction::Reverse;
        });
        nav.RunNavigator();
        // The first frame waits, the second moves 0.85 to 0.95, and the third would reach 1.05 and
        // is cut to 1.
        Frames(3);
        EXPECT_EQ(nav.CurLerp(), 1) << "reaches the end";
        // The direction flips at once, but the position stays at 1 until the next frame.
        EXPECT_EQ(nav.CurReverse(), c.action == PathEndAction::Reverse)
            << "flips on the frame it gets there";
        Frames(1);
        EXPECT_NEAR(nav.CurLerp(), c.afterEnd, 1e-5f);
        input->Input();
        Frames(1);
        EXPECT_NEAR(nav.CurLerp(), c.afterTap, 1e-5f);
        EXPECT_NEAR(X(nav), c.afterTap, 1e-5f);
        nav.gameObject().SetActive(false);
    }
}

TEST_F(Navigator, HoldingStandsThePlayerStillAndReleasingFlipsItInTheSameTap) {
    PathNav& nav = MakeNav([](PathNav& n) {
        n.startPoint = 0.5f;
        n.inputAction = InputAction::Reverse;
        n.affectedByHold = true;
    });
    nav.RunNavigator();
    Frames(2);
    EXPECT_NEAR(nav.CurLerp(), 0.6f, 1e-5f);
    input->Hold();
    Frames(3);
    EXPECT_NEAR(nav.CurLerp(), 0.6f, 1e-5f);
    // One call does both, with no frame in between: it ends the hold and applies the Reverse
    // action.
    input->Input();
    EXPECT_TRUE(nav.CurReverse());
    EXPECT_FALSE(nav.CurHold());
    // Now in reverse, so 0.6 - 0.1 = 0.5.
    Frames(1);
    EXPECT_NEAR(nav.CurLerp(), 0.5f, 1e-5f);
}

TEST_F(Navigator, APauseNavigatorTogglesOnEveryTap) {
    PathNav& nav = MakeNav([](PathNav& n) { n.inputAction = InputAction::Pause; });
    nav.RunNavigator();
    Frames(2);
    input->Input();
    // Paused after its first step, so these frames leave it at 0.1 until the next tap.
    Frames(3);
    EXPECT_NEAR(nav.CurLerp(), 0.1f, 1e-5f);
    input->Input();
    Frames(1);
    EXPECT_NEAR(nav.CurLerp(), 0.2f, 1e-5f);
}

TEST_F(Navigator, NothingMovesAndTheFirstWaitHoldsWhileTimeStandsStill) {
    PathNav& nav = MakeNav([](PathNav&) {});
    scene.time.timeScale = 0;
    nav.RunNavigator();
    // A full second of frames, but each adds 0 to the wait because it counts scaled time.
    Frames(10);
    scene.time.timeScale = 1;
    Frames(1);
    EXPECT_EQ(nav.CurLerp(), 0) << "only 0.1 s of the wait has passed";
    Frames(1);
    EXPECT_NEAR(nav.CurLerp(), 0.1f, 1e-5f);
    scene.time.timeScale = 0;
    Frames(5);
    EXPECT_NEAR(nav.CurLerp(), 0.1f, 1e-5f);
}

TEST_F(Navigator, ARunsEndFreezesEveryNavigatorAndAReviveMovesThemOn) {
    PathNav& nav = MakeNav([](PathNav& n) { n.moveSpd = 0.5f; });
    nav.RunNavigator();
    Frames(3);
    game->EndGame();
    // A spot off the path, so a position written by the navigator during the freeze would show.
    nav.gameObject().localPosition = {7, 7, 0};
    Frames(5);
    EXPECT_EQ(nav.gameObject().localPosition->x, 7) << "a frozen navigator writes no position";
    const float stood = nav.CurLerp();
    game->Revive();
    Frames(1);
    // It goes on from its own parameter, not from where the object was put: one frame at speed 0.5
    // adds 0.05.
    EXPECT_NEAR(nav.CurLerp(), stood + 0.05f, 1e-5f);
}

TEST_F(Navigator, PooledNavigatorsGoBackOnRunStartAndExitUnlessTheyBelongToTheirContent) {
    GameObject& templates = scene.Create("Templates");
    templates.SetActive(false);
    for (bool disableRecycle : {false, true}) {
        GameObject& original = scene.Create("Rider", &templates);
        // The rider has no path and is not run, so going back to the pool does not depend on it
        // moving.
        original.AddComponent<PathNav>().disableRecycle = disableRecycle;
        for (bool start : {true, false}) {
            GameObject& copy = scene.pool().Spawn(original, nullptr, {});
            if (start)
                game->InGame();
            else
                game->MainMenu();
            EXPECT_EQ(copy.ActiveSelf(), disableRecycle)
                << (disableRecycle ? "belongs to content" : "pooled");
            scene.pool().Recycle(copy);
        }
    }
}

TEST_F(Navigator, RunningAgainRestartsFromTheFirstWaitWhereTheNavigatorStands) {
    PathNav& nav = MakeNav([](PathNav&) {});
    nav.RunNavigator();
    Frames(3);
    nav.RunNavigator();
    Frames(1);
    // After one waiting frame and two steps it stood at 0.2. The second run waits again but keeps
    // that value; applying the start point again would show 0.
    EXPECT_NEAR(nav.CurLerp(), 0.2f, 1e-5f);
    Frames(1);
    EXPECT_NEAR(nav.CurLerp(), 0.3f, 1e-5f);
}
