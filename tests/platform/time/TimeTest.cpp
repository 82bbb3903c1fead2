/*
 * Feeds runs of real frame deltas to a fresh Time and checks what it reports afterwards. Each
 * delta goes through one chain: it is held between zero and maxFrameTime, added to the real time,
 * then multiplied by timeScale and added to the game time. The settings are plain fields that may
 * change between Advance calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/time/Time.h"

namespace {
struct Case {
    const char* what;
    float scale;
    std::vector<float> deltas;  // real seconds, one per frame
    float frameTime;            // of the last frame
    float unscaled;             // of the last frame
    double gameTime;
    double realTime;
};
}  // namespace

TEST(Time, FrameTimeIsTheCappedRealDeltaTimesTheScaleAndGameTimeSumsIt) {
    const Case cases[] = {
        {"steady frames", 1, {0.02f, 0.02f, 0.02f}, 0.02f, 0.02f, 0.06, 0.06},
        {"a hitch is cut to the cap", 1, {0.02f, 2.0f}, 0.1f, 0.1f, 0.12, 0.12},
        {"just under the cap is kept", 1, {0.099f}, 0.099f, 0.099f, 0.099, 0.099},
        {"slow motion", 0.5f, {0.02f, 0.02f}, 0.01f, 0.02f, 0.02, 0.04},
        {"a capped hitch in slow motion", 0.5f, {1.0f}, 0.05f, 0.1f, 0.05, 0.1},
        {"paused: game time stands still", 0, {0.02f, 0.02f}, 0, 0.02f, 0, 0.04},
        {"a negative scale counts as paused", -1, {0.02f}, 0, 0.02f, 0, 0.02},
        {"a clock that went back is no time", 1, {0.02f, -0.5f}, 0, 0, 0.02, 0.02},
        {"fast forward", 2, {0.02f}, 0.04f, 0.02f, 0.04, 0.02},
    };
    for (const Case& c : cases) {
        Time time;
        time.timeScale = c.scale;
        for (float d : c.deltas) time.Advance(d);
        EXPECT_FLOAT_EQ(time.FrameTime(), c.frameTime) << c.what;
        EXPECT_FLOAT_EQ(time.UnscaledFrameTime(), c.unscaled) << c.what;
        // The totals get a tolerance because the deltas are floats: 0.02f is not exactly 0.02, so
        // three of them miss 0.06 slightly.
        EXPECT_NEAR(time.GameTime(), c.gameTime, 1e-6) << c.what;
        EXPECT_NEAR(time.RealTime(), c.realTime, 1e-6) << c.what;
    }
}

TEST(Time, TheCapIsASettingAndAScaleChangeTakesEffectFromTheNextFrame) {
    Time time;
    time.maxFrameTime = 0.25f;
    time.Advance(0.2f);  // under the raised cap
    EXPECT_FLOAT_EQ(time.FrameTime(), 0.2f);
    time.Advance(1.0f);
    EXPECT_FLOAT_EQ(time.FrameTime(), 0.25f);
    time.timeScale = 0;  // pausing keeps what has been played
    // The reading still belongs to the last Advance, so the new scale does not touch it.
    EXPECT_FLOAT_EQ(time.FrameTime(), 0.25f);
    time.Advance(0.1f);
    // 0.2 + 0.25 + 0.1 * 0 = 0.45.
    EXPECT_NEAR(time.GameTime(), 0.45, 1e-6);
}
