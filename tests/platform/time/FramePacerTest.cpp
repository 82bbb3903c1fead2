#include <gtest/gtest.h>

#include <vector>

#include "platform/time/FramePacer.h"

namespace {
constexpr double ms = 0.001;

// A stretch of frames that all measure the same: work plus presenting, and presenting alone.
struct Stretch {
    int frames;
    double frameSeconds;
    double presentSeconds;
};

struct Case {
    const char* what;
    int targetRate;
    std::vector<Stretch> stretches;
    bool displayPaces;    // at the end
    double lastSleep;     // after the last frame
    double sleptInTotal;  // over every frame, roughly
};

double Play(FramePacer& pacer, const std::vector<Stretch>& stretches, double& last) {
    double total = 0;
    for (const Stretch& s : stretches)
        for (int k = 0; k < s.frames; k++)
            total += last = pacer.FrameDone(s.frameSeconds, s.presentSeconds);
    return total;
}
}  // namespace

TEST(FramePacer, SleepsToTheTargetRateUnlessPresentingWasSeenToWaitForTheDisplay) {
    const double period = 1.0 / 60;
    const int probe = FramePacer::probeFrames - 1;  // unslept frames before the first verdict
    const Case cases[] = {
        // A renderer that claims vsync and returns at once: 5 ms frames become 16.7 ms ones.
        {"presenting never waits",
         60,
         {{probe + 100, 5 * ms, 0.5 * ms}},
         false,
         period - 5 * ms,
         100 * (period - 5 * ms)},
        {"a display at the target rate", 60, {{300, period, 14 * ms}}, true, 0, 0},
        {"a heavy frame on such a display", 60, {{300, period, 4.5 * ms}}, true, 0, 0},
        // A 120 Hz display waits half a period: the rest is slept.
        {"a display twice the target rate",
         60,
         {{probe + 50, period / 2, 7 * ms}},
         false,
         period / 2,
         50 * period / 2},
        {"a slow blit that is no wait",
         60,
         {{probe + 10, 8 * ms, 5 * ms}},
         false,
         period - 8 * ms,
         10 * (period - 8 * ms)},
        {"frames longer than the period", 60, {{probe + 10, 25 * ms, 1 * ms}}, false, 0, 0},
        {"no target: a phone display's 60",
         -1,
         {{probe + 1, 5 * ms, 0.5 * ms}},
         false,
         period - 5 * ms,
         period - 5 * ms},
        {"a 30 a second target",
         30,
         {{probe + 1, 5 * ms, 0.5 * ms}},
         false,
         1.0 / 30 - 5 * ms,
         1.0 / 30 - 5 * ms},
        // Minimised: presenting stops waiting; a few frames later the loop sleeps.
        {"the display stops waiting",
         60,
         {{100, period, 14 * ms}, {FramePacer::missesToSleep, 1 * ms, 0.1 * ms}},
         false,
         period - 1 * ms,
         period - 1 * ms},
        {"a few odd frames do not stop the display's pacing",
         60,
         {{100, period, 14 * ms},
          {FramePacer::missesToSleep - 1, 1 * ms, 0.1 * ms},
          {1, period, 14 * ms}},
         true,
         0,
         0},
        // Back on screen: the next probe finds the wait again.
        {"the display starts waiting",
         60,
         {{probe + 1, 1 * ms, 0.1 * ms},
          {FramePacer::framesBetweenProbes, 1 * ms, 0.1 * ms},
          {FramePacer::probeFrames, period, 14 * ms}},
         true,
         0,
         FramePacer::framesBetweenProbes * (period - 1 * ms) + (period - 1 * ms)},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.SetTargetFrameRate(c.targetRate);
        double last = -1;
        const double total = Play(pacer, c.stretches, last);
        EXPECT_EQ(pacer.DisplayPaces(), c.displayPaces) << c.what;
        EXPECT_NEAR(last, c.lastSleep, 1e-9) << c.what;
        EXPECT_NEAR(total, c.sleptInTotal, 2 * ms) << c.what;
    }
}
