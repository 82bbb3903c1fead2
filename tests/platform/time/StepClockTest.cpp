#include "platform/time/StepClock.h"

#include <gtest/gtest.h>

#include <vector>

// The steps each drawn frame takes, for frames of the given real seconds.
static std::vector<int> StepsFor(const std::vector<double>& frames, double maxCatchUp = 0.1) {
    StepClock clock;
    std::vector<int> steps;
    for (double seconds : frames) steps.push_back(clock.Advance(seconds, maxCatchUp));
    return steps;
}

TEST(StepClock, TakesStepsAsTheDisplayBringsThem) {
    const double p60 = 1.0 / 60, p120 = 1.0 / 120;
    struct Case {
        const char* display;
        std::vector<double> frames;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"60 Hz", {p60, p60, p60, p60}, {1, 1, 1, 1}},
        // The feel at 60 Hz: a frame measured a little short still takes its step.
        {"60 Hz, measured with jitter", {0.0165, 0.0168, 0.0164, 0.0170}, {1, 1, 1, 1}},
        {"120 Hz", {p120, p120, p120, p120, p120, p120}, {0, 1, 0, 1, 0, 1}},
        {"120 Hz with jitter", {0.0089, 0.0078, 0.0090, 0.0077}, {0, 1, 0, 1}},
        {"30 Hz", {1.0 / 30, 1.0 / 30}, {2, 2}},
        // A hitch catches up no more than the clock's cap: 0.1 s is six steps.
        {"a one-second hitch", {p60, 1.0, p60}, {1, 6, 1}},
        {"a clock that went back", {p60, -5.0, p60}, {1, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(StepsFor(c.frames), c.steps) << c.display;
    EXPECT_EQ(StepsFor({1.0}, 0.05), std::vector<int>{3}) << "a tighter cap";
}

TEST(StepClock, KeepsRealTimeOverAMinute) {
    StepClock clock;
    long steps = 0;
    for (int frame = 0; frame < 120 * 60; frame++)
        steps += clock.Advance(frame % 2 ? 0.0080 : 0.0087, 0.1);  // about 120 Hz
    EXPECT_NEAR(steps, 60 * 60 * (0.0080 + 0.0087) / 2 * 120, 1);
}
