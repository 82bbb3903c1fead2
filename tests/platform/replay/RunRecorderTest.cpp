/*
 * Checks that ending a run yields a replay of everything since launch, not of the run alone, and
 * that the recorder then goes on recording.
 */
#include "platform/replay/RunRecorder.h"

#include <gtest/gtest.h>

using Kind = Replay::Input::Kind;

TEST(RunRecorder, ARunEndsWithTheLaunchUpToItsEnd) {
    Replay start;
    start.seed = 9;
    start.savedState = {{"AcceptedPolicy", false, 0, ""}};
    RunRecorder recorder(start);
    recorder.Input(3, Kind::PointerDown, {1, 2});
    EXPECT_FALSE(recorder.EndRun(4, 10)) << "no run open";
    recorder.StartRun("Tent", 5);
    recorder.Input(7, Kind::PointerUp, {1, 2});
    const std::optional<Replay> run = recorder.EndRun(9, 63);
    ASSERT_TRUE(run);
    EXPECT_FALSE(recorder.RunOpen());
    EXPECT_EQ(run->seed, 9u);
    EXPECT_EQ(run->savedState, start.savedState);
    EXPECT_EQ(run->steps, 9u);
    ASSERT_EQ(run->runs.size(), 1u);
    EXPECT_EQ(run->runs[0], (Replay::Run{"Tent", 5, 9, 63}));
    // The press at step 3 came before the run began and still counts, as the replay covers the
    // launch up to step 9.
    EXPECT_EQ(run->inputs.size(), 2u);
    recorder.Input(12, Kind::Back);
    EXPECT_EQ(recorder.Launch(20).inputs.size(), 3u);
    EXPECT_EQ(recorder.Launch(20).steps, 20u);
}
