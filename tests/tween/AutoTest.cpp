/*
 * Runs the tween routines of Auto as tasks in a scene with quarter-second frames and checks the
 * values they write and the step on which they end. A task takes its first step inside Start with
 * the last frame's time, so a one-second tween stands at 0.25 before any further frame. Plain and
 * EaseType forms wrap an inner task, so they end later than the tween itself. Tables of start
 * functions and property readers let one test body cover many families. Shake, Wait, the rigidbody
 * move and the periodic functions Wave and Loop have tests of their own.
 */
#include "tween/Auto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "platform/time/Random.h"
#include "platform/ui/RectTransform.h"

namespace {
// Shared by the scene and by the twin generator in the shake test, which must draw the same
// numbers.
constexpr uint32_t seed = 7;
constexpr float dt = 0.25f;  // exact in binary, so elapsed time lands on the duration exactly

// One tweened object with a UI rectangle, in a running scene whose frames last `dt`.
class AutoTween : public ::testing::Test {
  protected:
    void SetUp() override {
        scene.time.maxFrameTime = 1;  // the hitch cap would cut our quarter-second frames
        scene.Start();
        scene.Frame(dt);  // a tween's first step runs inside Start with the last frame's time
    }
    // The tag given here belongs to the outer task. A tag for the inner tween goes to the Auto
    // call instead, and tests can use either or both.
    TaskId Run(Task task, std::string tag = {}) {
        return scene.tasks().Start(std::move(task), tag);
    }
    bool Running(TaskId id) { return scene.tasks().IsRunning(id); }

    // The order matters: the object is created in the scene, and the rectangle is added to the
    // object.
    Scene scene{seed};
    GameObject& object = scene.Create("Tweened");
    RectTransform& rect = object.AddComponent<RectTransform>();
};

// The default tolerance is wide enough for Euler angles that come back from a quaternion with
// rounding error.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Every property a tween changes, read as a Vec3, so that one table covers all families.
using Read = Vec3 (*)(const GameObject&, const RectTransform&);
Vec3 Position(const GameObject& o, const RectTransform&) { return o.localPosition; }
Vec3 Scale(const GameObject& o, const RectTransform&) { return o.localScale; }
Vec3 Euler(const GameObject& o, const RectTransform&) { return o.LocalEulerAngles(); }
Vec3 Anchored(const GameObject&, const RectTransform& r) {
    return {r.anchoredPosition.x, r.anchoredPosition.y, 0};
}

struct TweenCase {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture and get the object and
    // rectangle as arguments.
    Task (*start)(GameObject&, RectTransform&);
    Read read;
    Vec3 expected{};  // for the cases that end on a known value
};
}  // namespace

TEST_F(AutoTween, ALinearMoveToWritesOneStepPerFrameThenTheTargetAgainOnTheStepItEnds) {
    const TaskId id = Run(Auto::MoveTo(object, {4, 0, 0}, 1.0f, Ease::Linear));
    std::vector<float> written{object.localPosition->x};
    std::vector<bool> running{Running(id)};
    for (int i = 0; i < 4; i++) {
        scene.Frame(dt);
        written.push_back(object.localPosition->x);
        running.push_back(Running(id));
    }
    // The step inside Start writes 1 and the next three frames write 2, 3 and 4. On the fourth
    // frame the task writes 4 once more and ends, so reaching the target and finishing are one
    // step apart.
    EXPECT_EQ(written, (std::vector<float>{1, 2, 3, 4, 4}));
    EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(AutoTween, AFrameThatRunsPastTheDurationStillWritesTheCurveAtExactlyOne) {
    Run(Auto::MoveTo(object, {6, 0, 0}, 0.6f, Ease::Linear));  // frames end at 0.25, 0.5, 0.75
    scene.Frame(dt);
    scene.Frame(dt);
    // The elapsed time of 0.75 s is past 0.6 s, and the curve is read at 1 instead of 1.25, so the
    // comparison can be exact.
    EXPECT_EQ(object.localPosition->x, 6);
}

TEST_F(AutoTween, ATweenReadsItsStartValueWhenItStartsNotWhenItIsMade) {
    Task tween = Auto::MoveTo(object, {4, 0, 0}, 1.0f, "Move");
    // Moved between making and starting: the first step gives 2 + (4 - 2) * 0.25 = 2.5. A start
    // value read when the tween was made would give 1.
    object.localPosition = {2, 0, 0};
    Run(std::move(tween));
    EXPECT_EQ(object.localPosition->x, 2.5f);
}

TEST_F(AutoTween, EveryTimedTweenWithDurationZeroWritesItsTargetOnTheFirstStepAndNeverYields) {
    // The rows run one after another on the same object, and the last row expects the position
    // that CurveTo left behind.
    const TweenCase table[] = {
        {"MoveTo",
         [](GameObject& o, RectTransform&) {
             return Auto::MoveTo(o, {1, 2, 3}, 0, Ease::QuadIn);
         },
         Position,
         {1, 2, 3}},
        {"ScaleTo",
         [](GameObject& o, RectTransform&) {
             return Auto::ScaleTo(o, {2, 3, 4}, 0, Ease::QuadIn);
         },
         Scale,
         {2, 3, 4}},
        {"RotateEulerTo",
         [](GameObject& o, RectTransform&) {
             // A negative duration has to act like zero.
             return Auto::RotateEulerTo(o, {0, 0, 45}, -1, Ease::QuadIn);
         },
         Euler,
         {0, 0, 45}},
        {"RotateTo",
         [](GameObject& o, RectTransform&) {
             return Auto::RotateTo(o, Quat::Euler(0, 0, 30), 0, Ease::QuadIn);
         },
         Euler,
         {0, 0, 30}},
        {"MoveRectTo",
         [](GameObject&, RectTransform& r) {
             return Auto::MoveRectTo(r, {5, 6}, 0, Ease::QuadIn);
         },
         Anchored,
         {5, 6, 0}},
        {"CurveTo",
         [](GameObject& o, RectTransform&) {
             // The control point is far from the target, so any pull left over at the end would
             // show.
             return Auto::CurveTo(o, {9, 9, 9}, {1, 2, 3}, 0, Ease::QuadIn);
         },
         Position,
         {1, 2, 3}},
        // No distance to cover: the speed-based move has nothing to do either.
        {"MoveBy to itself",
         [](GameObject& o, RectTransform&) {
             return Auto::MoveBy(o, o.localPosition, 5, Ease::QuadIn);
         },
         Position,
         {1, 2, 3}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const TaskId id = Run(row.start(object, rect));
        // No frame has run since Start, so the whole tween fits in its first step.
        EXPECT_FALSE(Running(id));
        ExpectNear(row.read(object, rect), row.expected);
    }
}

// Each "From" jumps to the value it is given and tweens back to where the object was. A
// paused first frame (frame time 0) makes the jump visible before the way back begins.
TEST_F(AutoTween, FromRoutinesJumpToTheirGivenValueAndReturnToWhereTheObjectWas) {
    const TweenCase jumps[] = {
        {"MoveFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::MoveFrom(o, {4, 0, 0}, 1, "t");
         },
         Position,
         {4, 0, 0}},
        {"ScaleFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::ScaleFrom(o, {1.5f, 1.5f, 1.5f}, 1, "t");
         },
         Scale,
         {1.5f, 1.5f, 1.5f}},
        {"RotateFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::RotateFrom(o, Quat::Euler(0, 0, 90), 1);
         },
         Euler,
         {0, 0, 90}},
        {"MoveRectFrom",
         [](GameObject&, RectTransform& r) {
             return Auto::MoveRectFrom(r, {8, 2}, 1, "t");
         },
         Anchored,
         {8, 2, 0}},
        {"CurveFrom",
         [](GameObject& o, RectTransform&) {
             // The first vector is the control point, the second the value to jump to.
             return Auto::CurveFrom(o, {0, 5, 0}, {4, 0, 0}, 1);
         },
         Position,
         {4, 0, 0}},
    };
    for (const auto& row : jumps) {
        SCOPED_TRACE(row.name);
        const Vec3 origin = row.read(object, rect);
        scene.time.timeScale = 0;
        // A frame at time scale 0 leaves a frame time of 0, so the first step inside Start reads
        // the curve at 0 and shows the pure jump.
        scene.Frame(dt);
        const TaskId id = Run(row.start(object, rect));
        ExpectNear(row.read(object, rect), row.expected);

        scene.time.timeScale = 1;
        // Two seconds for a one-second tween, which leaves room for the extra steps the wrappers
        // need to end.
        for (int i = 0; i < 8; i++) scene.Frame(dt);
        EXPECT_FALSE(Running(id));
        ExpectNear(row.read(object, rect), origin);
    }
}

// The plain form waits on the Easer form, which waits on ScaleTo: each ends on the step after
// the task it waits for.
TEST_F(AutoTween, ScaleFromShrinksBackOverItsDurationAndEachWrapperEndsOneStepAfterItsTween) {
    const TaskId id = Run(Auto::ScaleFrom(object, {1.5f, 1.5f, 1.5f}, 1.0f, "Pop"));
    std::vector<float> written{object.localScale->x};
    std::vector<bool> running{Running(id)};
    for (int i = 0; i < 6; i++) {
        scene.Frame(dt);
        written.push_back(object.localScale->x);
        running.push_back(Running(id));
    }
    // Each quarter takes 0.5 * 0.25 = 0.125 off the scale. The value 1 is reached on the third
    // frame, ScaleTo ends on the fourth, the Easer form on the fifth and the plain form on the
    // sixth.
    EXPECT_EQ(written, (std::vector<float>{1.375f, 1.25f, 1.125f, 1, 1, 1, 1}));
    EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, true, true, false}));
}

TEST_F(AutoTween, PositionsFollowAnOvershootingCurveWhileRotationsStopAtTheTarget) {
    Run(Auto::MoveTo(object, {4, 0, 0}, 1.0f, Ease::BackOut));
    Run(Auto::RotateTo(object, Quat::Euler(0, 0, 40), 1.0f, Ease::BackOut));
    scene.Frame(dt);  // halfway, where BackOut is 1.0876975
    // The position may pass its target: 4 * 1.0876975 is about 4.35.
    EXPECT_NEAR(object.localPosition->x, 4 * 1.0876975f, 1e-4f);
    // The same curve value would give about 43.5 degrees; the rotation is held at 40.
    EXPECT_NEAR(object.LocalEulerAngles().z, 40, 1e-3f);
    for (int i = 0; i < 3; i++) scene.Frame(dt);
    EXPECT_EQ(object.localPosition->x, 4);
}

TEST_F(AutoTween, RotateEulerToTurnsTheAngleNumbersSoFrom350To10ItGoesBackThrough180) {
    // Halfway between the numbers 350 and 10 is 180. A turn along the shorter arc would pass
    // through 0 instead.
    object.SetLocalEulerAngles({0, 0, 350});
    const TaskId id = Run(Auto::RotateEulerTo(object, {0, 0, 10}, 1.0f, "Turn"));
    scene.Frame(dt);
    EXPECT_NEAR(object.LocalEulerAngles().z, 180, 1e-3f);
    // These steps stand at 0.75 s and 1 s, then end the tween, then end its wrapper.
    for (int i = 0; i < 4; i++) scene.Frame(dt);
    EXPECT_FALSE(Running(id));
    // Exact, because the finished tween leaves the target itself and not an interpolated value.
    EXPECT_EQ(object.localRotation, Quat::Euler(0, 0, 10));
}

TEST_F(AutoTween, MoveByTakesDistanceOverSpeedSecondsToReachThePositionItIsGiven) {
    // The argument is a position, not an offset: from (1, 1) to (4, 5) is (3, 4), 5 units long.
    // The first step covers 0.25 s of 0.5 s and so lands halfway, at (2.5, 3).
    object.localPosition = {1, 1, 0};
    const TaskId id = Run(Auto::MoveBy(object, {4, 5, 0}, 10.0f));  // 5 units in half a second
    ExpectNear(object.localPosition, {2.5f, 3, 0});
    scene.Frame(dt);
    ExpectNear(object.localPosition, {4, 5, 0});
    // The target is already reached; these two steps let the tween and the task waiting on it end.
    scene.Frame(dt);
    scene.Frame(dt);
    EXPECT_FALSE(Running(id));
}

TEST_F(AutoTween, CurveToIsPulledTowardsItsControlPointOnTheWay) {
    Run(Auto::CurveTo(object, {2, 4, 0}, {4, 0, 0}, 1.0f));
    scene.Frame(dt);  // halfway: a quarter of start and target, half of the control point
    // Starting at zero, that is 0.5 * (2, 4) + 0.25 * (4, 0) = (2, 2). A straight move would still
    // have y at 0.
    ExpectNear(object.localPosition, {2, 2, 0});
}

TEST_F(AutoTween, KillingTheTagStopsTheTweenWhereItIsAndItsWrapperEndsOnItsNextStep) {
    // Only the inner tween carries "Grow"; the wrapper is started without a tag and so outlives
    // the kill until its next step.
    const TaskId wrapper = Run(Auto::ScaleTo(object, {3, 3, 3}, 1.0f, EaseType::Linear, "Grow"));
    scene.Frame(dt);
    scene.tasks().Kill("Grow");
    EXPECT_TRUE(Running(wrapper));
    scene.Frame(dt);
    EXPECT_FALSE(Running(wrapper));
    // Halfway from 1 to 3, where the kill caught it.
    EXPECT_EQ(object.localScale->x, 2);
}

// The tag given to a plain or EaseType form reaches every task the tween runs, also the way
// back of the "From" families, which runs as a task of its own.
TEST_F(AutoTween, KillingTheTagOfAnyFamilysPlainFormStopsItsTweenWhereItIs) {
    // No expected values here: each tween is compared with where it stood when its tag was killed.
    const TweenCase table[] = {
        {"MoveTo",
         [](GameObject& o, RectTransform&) {
             return Auto::MoveTo(o, {4, 0, 0}, 1, "t");
         },
         Position},
        {"MoveFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::MoveFrom(o, {4, 0, 0}, 1, "t");
         },
         Position},
        {"MoveBy",
         [](GameObject& o, RectTransform&) {
             // The 4 is a speed in units per second, not a duration.
             return Auto::MoveBy(o, {4, 0, 0}, 4, "t");
         },
         Position},
        {"CurveTo",
         [](GameObject& o, RectTransform&) {
             return Auto::CurveTo(o, {0, 4, 0}, {4, 0, 0}, 1, "t");
         },
         Position},
        {"CurveFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::CurveFrom(o, {0, 4, 0}, {4, 0, 0}, 1, "t");
         },
         Position},
        {"ScaleTo",
         [](GameObject& o, RectTransform&) {
             return Auto::ScaleTo(o, {3, 3, 3}, 1, "t");
         },
         Scale},
        {"ScaleFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::ScaleFrom(o, {3, 3, 3}, 1, "t");
         },
         Scale},
        {"RotateEulerTo",
         [](GameObject& o, RectTransform&) {
             return Auto::RotateEulerTo(o, {0, 0, 80}, 1, "t");
         },
         Euler},
        {"RotateTo",
         [](GameObject& o, RectTransform&) {
             return Auto::RotateTo(o, Quat::Euler(0, 0, 80), 1, EaseType::Linear, "t");
         },
         Euler},
        {"RotateFrom",
         [](GameObject& o, RectTransform&) {
             return Auto::RotateFrom(o, Quat::Euler(0, 0, 80), 1, "t");
         },
         Euler},
        {"MoveRectTo",
         [](GameObject&, RectTransform& r) {
             return Auto::MoveRectTo(r, {4, 4}, 1, "t");
         },
         Anchored},
        {"MoveRectFrom",
         [](GameObject&, RectTransform& r) {
             return Auto::MoveRectFrom(r, {4, 4}, 1, "t");
         },
         Anchored},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The tag goes to the outer task and into the tween, so the kill must reach every task in
        // the chain. An inner task without it would go on moving the object.
        const TaskId id = Run(row.start(object, rect), "t");
        scene.Frame(dt);
        scene.tasks().Kill("t");
        const Vec3 stopped = row.read(object, rect);
        // More than the rest of a one-second tween, so a task that survived would have moved the
        // value.
        for (int i = 0; i < 6; i++) scene.Frame(dt);
        EXPECT_FALSE(Running(id));
        ExpectNear(row.read(object, rect), stopped);
    }
}

TEST_F(AutoTween, AnObjectThatGoesAwayStopsItsTweenAndTheWrapperEndsWithoutTouchingIt) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        GameObject& doomed = scene.Create("Doomed");
        // The step inside Start has already written x = 1 by the time the object goes away.
        const TaskId wrapper = Run(Auto::MoveTo(doomed, {4, 0, 0}, 1.0f, "Move"));
        if (destroy)
            scene.Destroy(doomed);
        else
            doomed.SetActive(false);
        for (int i = 0; i < 3; i++) scene.Frame(dt);  // a destroyed object goes at the frame's end
        EXPECT_FALSE(Running(wrapper));
        // A destroyed object's reference is dead after these frames, so the position is read in
        // the deactivated case only.
        if (!destroy) {
            EXPECT_EQ(doomed.localPosition->x, 1);
        }
    }
}

TEST_F(AutoTween, AtTimeScaleZeroTweensAndWaitsStandStillWhileShakeKeepsDrawingOffsets) {
    GameObject& shaken = scene.Create("Shaken");
    scene.time.timeScale = 0;
    // Makes the last frame time 0, so the first steps inside Start make no progress either.
    scene.Frame(dt);
    const TaskId move = Run(Auto::MoveTo(object, {4, 0, 0}, 1.0f, Ease::Linear));
    const TaskId wait = Run(Auto::Wait(0.1f));
    // Its 0.1 s also counts in game time, so the ten paused frames below do not use it up.
    const TaskId shake = Run(Auto::Shake(shaken, Vec3{1, 1, 1}, 0.1f));
    for (int i = 0; i < 10; i++) {
        const Vec3 before = shaken.localPosition;
        scene.Frame(dt);
        // A fresh draw replaces the offset on each frame, even with no time passing.
        EXPECT_NE(shaken.localPosition, before);
    }
    EXPECT_EQ(object.localPosition->x, 0);
    EXPECT_TRUE(Running(move));
    EXPECT_TRUE(Running(wait));
    EXPECT_TRUE(Running(shake));

    scene.time.timeScale = 1;
    scene.Frame(dt);
    // One frame is a quarter of the second, so 4 * 0.25 = 1.
    EXPECT_EQ(object.localPosition->x, 1);
}

// The draws are checked against a twin generator with the same seed: x, then y, then z,
// each within its own axis's amount.
TEST_F(AutoTween, ShakeDrawsXThenYThenZEveryFrameAndEndsExactlyWhereItStarted) {
    // The twin stays in step only while nothing else draws from the scene's generator.
    Random twin(seed);
    auto nextOffset = [&twin](Vec3 amount) {
        Vec3 offset;
        // Separate statements fix the order of the draws. An amount of 0, as for z below, still
        // uses up a draw in both generators.
        offset.x = twin.Range(-amount.x, amount.x);
        offset.y = twin.Range(-amount.y, amount.y);
        offset.z = twin.Range(-amount.z, amount.z);
        return offset;
    };
    const Vec3 start{3, -2, 1};
    const Vec3 amount{0.5f, 2, 0};
    object.localPosition = start;
    const TaskId id = Run(Auto::Shake(object, amount, 0.5f));  // two frames of 0.25 s
    EXPECT_EQ(object.localPosition, start + nextOffset(amount));
    scene.Frame(dt);
    // The offset is added to the start and not to the last position, so the shake does not drift.
    EXPECT_EQ(object.localPosition, start + nextOffset(amount));
    // The closing step puts the object back without drawing; an extra draw would throw the twin
    // off for the float form below.
    scene.Frame(dt);
    EXPECT_EQ(object.localPosition, start);
    EXPECT_FALSE(Running(id));

    // The float form shakes every axis by the same amount.
    Run(Auto::Shake(object, 0.3f, 0.25f));
    EXPECT_EQ(object.localPosition, start + nextOffset({0.3f, 0.3f, 0.3f}));
}

TEST_F(AutoTween, WaitEndsOnceItsDurationHasPassedAndWaitUntilOnTheStepItsPredicateHolds) {
    const TaskId wait = Run(Auto::Wait(0.5f));
    scene.Frame(dt);
    EXPECT_TRUE(Running(wait));
    // The second frame completes 2 * 0.25 = 0.5 s; after the first the wait was still open.
    scene.Frame(dt);
    EXPECT_FALSE(Running(wait));

    bool ready = false;
    // The predicate holds a reference to the local flag, so the flag has to live until the task
    // ends.
    const TaskId until = Run(Auto::WaitUntil([&ready] { return ready; }));
    scene.Frame(dt);
    EXPECT_TRUE(Running(until));
    ready = true;
    scene.Frame(dt);
    EXPECT_FALSE(Running(until));
    // A predicate that holds at once ends the task inside Start, without a frame.
    EXPECT_FALSE(Running(Run(Auto::WaitUntil([] { return true; }))));
}

TEST_F(AutoTween, RB2DMoveByDrivesTheBodyAtSpeedThenStopsItAndItsTagStopsItWhereItIs) {
    auto& body = object.AddComponent<Rigidbody2D>();
    // The target is 5 units away and the speed is 5, so the body gets (3, 4) for one second.
    const TaskId easer =
        Run(Auto::RB2DMoveBy(object, {3, 4, 0}, 5.0f, Ease::Linear));  // one second
    ExpectNear(body.velocity, {3, 4});
    for (int i = 0; i < 3; i++) scene.Frame(dt);
    ExpectNear(body.velocity, {3, 4});
    // The fourth frame is the closing step, which sets the velocity to zero.
    scene.Frame(dt);
    EXPECT_EQ(body.velocity, (Vec2{0, 0}));
    EXPECT_FALSE(Running(easer));

    // Back at the origin, so that the same target is 5 units away again.
    object.localPosition = {};
    const TaskId wrapper = Run(Auto::RB2DMoveBy(object, {3, 4, 0}, 5.0f, "Drive"));
    // A kill skips the closing step, so the velocity is not zeroed and the body keeps its speed.
    scene.tasks().Kill("Drive");
    scene.Frame(dt);
    EXPECT_FALSE(Running(wrapper));
    ExpectNear(body.velocity, {3, 4});  // killed where it was
}

TEST_F(AutoTween, RB2DMoveByWithACurveStillCoversTheDistanceInTheSameTime) {
    auto& body = object.AddComponent<Rigidbody2D>();
    const TaskId id = Run(Auto::RB2DMoveBy(object, {0, 5, 0}, 5.0f, Ease::QuadIn));
    // Velocity times frame time is the distance of one step. The first velocity is already set
    // inside Start, and the loop adds the other three.
    float covered = body.velocity.y * dt;
    for (int i = 0; i < 3; i++) {
        scene.Frame(dt);
        covered += body.velocity.y * dt;
    }
    // The curve spreads the distance unevenly over the four steps, but together they must still
    // make 5 units.
    EXPECT_NEAR(covered, 5, 1e-4f);
    scene.Frame(dt);
    EXPECT_FALSE(Running(id));
}

TEST_F(AutoTween, WaveSwingsBetweenItsEndsAndItsOffsetShiftsThePhaseByThatPartOfAPeriod) {
    // Game time is a whole period in (4 frames of 0.25 s against a period of 1 s).
    for (int i = 0; i < 3; i++) scene.Frame(dt);
    EXPECT_NEAR(Auto::Wave(1, -1, 3), 1, 1e-5f);  // the middle, rising
    scene.Frame(dt);
    // A quarter of a period later the wave is at its top: the middle 1 plus half the range, 2.
    EXPECT_NEAR(Auto::Wave(1, -1, 3), 3, 1e-5f);
    ExpectNear(Auto::Wave(1, Vec3{0, 0, 0}, Vec3{2, 4, 6}), {2, 4, 6});

    // A quarter of the 2 s period is 0.5 s, so the shifted value must equal the unshifted one two
    // frames later.
    const float shifted = Auto::Wave(2, -1, 3, 0.25f);
    scene.Frame(dt);
    scene.Frame(dt);
    EXPECT_NEAR(Auto::Wave(2, -1, 3), shifted, 1e-5f);
}

TEST_F(AutoTween, LoopRampsFromItsStartToItsEndAndStartsOver) {
    struct Row {
        // Frames add up from row to row, so a row's time depends on all rows above it.
        int framesFirst;
        float offsetPercent;
        float expected;
    };
    // A period of 1 s from 2 to 6, read at game times 0.25, 0.5, 1 and 1.25 s.
    const Row table[] = {
        {0, 0, 3}, {1, 0, 4}, {2, 0, 2}, {1, 0, 3}, {0, 0.5f, 5},  // half a period ahead
    };
    for (const auto& row : table) {
        for (int i = 0; i < row.framesFirst; i++) scene.Frame(dt);
        SCOPED_TRACE(testing::Message()
                     << "at " << scene.time.GameTime() << " s, offset " << row.offsetPercent);
        // At 0.25 s the ramp is at 2 + 4 * 0.25 = 3, and at exactly 1 s it is back at 2, not at 6.
        // The last row adds half a period to 1.25 s, which is 0.75 into the ramp and gives 5.
        EXPECT_NEAR(Auto::Loop(1, 2.0f, 6.0f, row.offsetPercent), row.expected, 1e-5f);
    }
}
