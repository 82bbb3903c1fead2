/*
 * Drives the coroutine task scheduler through real scene frames and compares what ran, and when,
 * with an expected log. The small coroutines here append their steps to one shared list, and a
 * second shared counter tells how many coroutine frames still exist. The fixture resets both and
 * starts a fresh scene before each test. A test then starts tasks, advances frames by hand and
 * checks the log, the live frames or the scheduler's own count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

namespace {
std::vector<std::string> steps;

// A task that logs each step; `frames` steps with NextFrame between them.
Task Counter(std::string name, int frames) {
    // With frames = 2 the log reads name0, name1, name.end over three steps; with frames = 0 the
    // coroutine never suspends and ends in its first step.
    for (int i = 0; i < frames; i++) {
        steps.push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
    steps.push_back(name + ".end");
}

Task Waiter(std::string name, float seconds) {
    steps.push_back(name + ".before");
    co_await WaitSeconds{seconds};
    steps.push_back(name + ".after");
}

// Counts live coroutine frames, to prove killed and finished tasks free theirs.
int liveFrames = 0;
// Held as a local of a coroutine, it lives in that coroutine's frame, so the count drops only when
// the frame itself is destroyed, whether by finishing or by a kill.
struct FrameCounter {
    FrameCounter() { liveFrames++; }
    ~FrameCounter() { liveFrames--; }
};

Task Forever() {
    FrameCounter counter;
    for (;;) co_await NextFrame{};
}

class TaskScheduler : public ::testing::Test {
  protected:
    void SetUp() override {
        // The log and the counter are globals that survive from one test to the next, so each test
        // has to begin from zero.
        steps.clear();
        liveFrames = 0;
        scene.Start();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; i++) scene.Frame(dt);
    }
    Scene scene;
    // Bound to the scene above, so scene must stay declared before it.
    Tasks& tasks = scene.tasks();
};

using Steps = std::vector<std::string>;
}  // namespace

TEST_F(TaskScheduler, TheFirstStepRunsInsideStartAndLaterStepsOncePerFrame) {
    tasks.Start(Counter("a", 2));
    EXPECT_EQ(steps, (Steps{"a0"}));
    Frames(1);
    EXPECT_EQ(steps, (Steps{"a0", "a1"}));
    Frames(1);
    // The step that runs off the end also takes the task off the scheduler's count within that
    // same frame.
    EXPECT_EQ(steps, (Steps{"a0", "a1", "a.end"}));
    EXPECT_EQ(tasks.Count(), 0u);
}

TEST_F(TaskScheduler, TasksAreSteppedInStartOrder) {
    tasks.Start(Counter("a", 3));
    tasks.Start(Counter("b", 3));
    // Drops a0 and b0, which ran inside Start, so that only the order within a frame is compared.
    steps.clear();
    Frames(1);
    EXPECT_EQ(steps, (Steps{"a1", "b1"}));
}

TEST_F(TaskScheduler, WaitsCountScaledSecondsAndFreezeAtTimeScaleZero) {
    tasks.Start(Waiter("w", 0.3f));
    Frames(2);
    EXPECT_EQ(steps, (Steps{"w.before"}));
    scene.time.timeScale = 0;
    // Ten frames of 0.1 would be a full second, far beyond the 0.1 still to wait, so a wait that
    // ignored the scale would end here.
    Frames(10);
    EXPECT_EQ(steps, (Steps{"w.before"}));
    scene.time.timeScale = 1;
    Frames(1);  // 0.1 + 0.1 + 0.1: due on the third scaled frame
    EXPECT_EQ(steps, (Steps{"w.before", "w.after"}));
}

TEST_F(TaskScheduler, WaitingOnAnotherTaskResumesOnceItIsDone) {
    // The scheduler comes in as a parameter, not a capture: parameters are kept in the coroutine
    // frame, while captures stay in the lambda object.
    auto outer = [](Tasks& t) -> Task {
        TaskId inner = t.Start(Counter("inner", 2));
        co_await WaitTask{inner};
        steps.push_back("outer.after");
    };
    tasks.Start(outer(tasks));
    // Inner ends in the second frame; the third gives outer its turn to resume, whichever of the
    // two is stepped first.
    Frames(3);
    EXPECT_EQ(steps, (Steps{"inner0", "inner1", "inner.end", "outer.after"}));
}

TEST_F(TaskScheduler, WaitingOnATaskThatIsAlreadyDoneStillEndsTheStep) {
    auto outer = [](Tasks& t) -> Task {
        // Zero frames means inner is finished before Start returns, so the wait below names a task
        // that is already done.
        TaskId inner = t.Start(Counter("inner", 0));
        co_await WaitTask{inner};
        steps.push_back("outer.after");
    };
    tasks.Start(outer(tasks));
    EXPECT_EQ(steps, (Steps{"inner.end"}));
    Frames(1);
    EXPECT_EQ(steps, (Steps{"inner.end", "outer.after"}));
}

TEST_F(TaskScheduler, KillingATagStopsItsTasksWhereTheyAreAndFreesThem) {
    tasks.Start(Forever(), "12Blink");
    tasks.Start(Forever(), "12Blink");
    tasks.Start(Forever(), "13Blink");
    EXPECT_EQ(liveFrames, 3);
    // The frames must be freed by the kill itself, since the count is read before another frame
    // runs. 13Blink differs in one character and must survive.
    tasks.Kill("12Blink");
    EXPECT_EQ(liveFrames, 1);
    Frames(2);
    EXPECT_EQ(tasks.Count(), 1u);
}

TEST_F(TaskScheduler, ATaskThatKillsItsOwnTagStopsAfterTheCurrentStep) {
    auto selfKiller = [](Tasks& t) -> Task {
        steps.push_back("step");
        // A coroutine may only be destroyed while suspended, so a kill from inside its own step
        // has to hold off until the co_await.
        t.Kill("mine");
        steps.push_back("same step goes on");
        co_await NextFrame{};
        steps.push_back("never");
    };
    tasks.Start(selfKiller(tasks), "mine");
    Frames(3);
    EXPECT_EQ(steps, (Steps{"step", "same step goes on"}));
    EXPECT_EQ(tasks.Count(), 0u);
}

TEST_F(TaskScheduler, ATaskKilledByAnotherTaskInTheSameFrameDoesNotRunAgain) {
    tasks.Start(Counter("victim", 5), "victim");
    auto killer = [](Tasks& t) -> Task {
        co_await NextFrame{};
        t.Kill("victim");
    };
    tasks.Start(killer(tasks));
    steps.clear();
    Frames(1);  // the victim steps first this frame, then is killed
    // The victim had steps left to log, so victim2 and victim3 would show up here if it were still
    // being stepped.
    Frames(2);
    EXPECT_EQ(steps, (Steps{"victim1"}));
}

TEST_F(TaskScheduler, ATaskStartedDuringAStepWaitsForTheNextFrameForItsSecondStep) {
    auto starter = [](Tasks& t) -> Task {
        co_await NextFrame{};
        t.Start(Counter("child", 2));
    };
    tasks.Start(starter(tasks));
    // child0 is logged by Start in the middle of this frame's stepping; child1 appearing already
    // would mean the new task was stepped again in the same pass.
    Frames(1);
    EXPECT_EQ(steps, (Steps{"child0"}));
    Frames(1);
    EXPECT_EQ(steps, (Steps{"child0", "child1"}));
}

TEST_F(TaskScheduler, ABoundTaskEndsWhenItsObjectIsInactiveOrDestroyed) {
    GameObject& a = scene.Create("a");
    GameObject& b = scene.Create("b");
    // Binds through the optional object argument with no tag, while the next line binds through
    // StartEngineTask; both must end with their object.
    tasks.Start(Forever(), {}, &a);
    tasks.StartEngineTask(b, Forever());
    EXPECT_EQ(liveFrames, 2);
    a.SetActive(false);
    scene.Destroy(b);
    Frames(2);
    EXPECT_EQ(liveFrames, 0);
    a.SetActive(true);
    Frames(1);
    EXPECT_EQ(tasks.Count(), 0u);  // a stopped task stays stopped
}

TEST_F(TaskScheduler, AFinishedTasksIdIsNoLongerRunning) {
    TaskId id = tasks.Start(Counter("a", 1));
    EXPECT_TRUE(tasks.IsRunning(id));
    Frames(1);
    EXPECT_FALSE(tasks.IsRunning(id));
    EXPECT_FALSE(tasks.IsRunning(TaskId{}));
}

// Thousands of tags come and go; a tag used again after that still kills its tasks and no
// others, and killing a tag never started kills nothing.
TEST_F(TaskScheduler, TagsStillKillTheirOwnTasksAfterManyTagsHaveComeAndGone) {
    tasks.Start(Forever(), "7Kept");
    // Each counter has a single wait, so the first frame ends it. The tags run from 0Spawned to
    // 5999Spawned, and 7Spawned shares its number with 7Kept.
    for (int k = 0; k < 6000; k++) tasks.Start(Counter("c", 1), std::to_string(k) + "Spawned");
    Frames(3);  // the counters end and the list is compacted
    tasks.Start(Forever(), "5Spawned");
    tasks.Start(Forever(), "6Spawned");
    // Only Forever tasks hold a FrameCounter, so the three are 7Kept and the two reused tags,
    // however many counters ran.
    ASSERT_EQ(liveFrames, 3);
    tasks.Kill("5Spawned");
    EXPECT_EQ(liveFrames, 2);
    tasks.Kill("7Kept");
    EXPECT_EQ(liveFrames, 1);
    tasks.Kill("Never started");
    EXPECT_EQ(tasks.Count(), 1u);
}
