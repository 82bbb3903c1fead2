#include "feedback/Screenshaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/feedback/FeedbackRun.h"

namespace {
// Frames of 0.03 s: a 0.1 s shake jitters on the losing step and the three frames after it,
// and the object is back at rest on the fourth, far from any rounding edge.
constexpr float shakeFrame = 0.03f;
constexpr float intensity = 0.8f;
const Vec3 rest{2, 3, -10};

class ScreenshakerTest : public FeedbackRun {
  protected:
    void SetUp() override {
        camera.localPosition = rest;
        camera.AddComponent<Screenshaker>();
        Launch();
        StartRun();
        Frames(1, shakeFrame);  // the losing step runs with the last frame's time
    }

    // Where the camera was after the losing step and after each of the next `frames` frames.
    std::vector<Vec3> ShakeOnLoss(int frames) {
        lives.DepleteLife();
        std::vector<Vec3> seen{camera.WorldPosition()};
        for (int i = 0; i < frames; i++) {
            Frames(1, shakeFrame);
            seen.push_back(camera.WorldPosition());
        }
        return seen;
    }

    static bool WithinIntensityOfRest(Vec3 p) {
        return std::fabs(p.x - rest.x) <= intensity && std::fabs(p.y - rest.y) <= intensity &&
               std::fabs(p.z - rest.z) <= intensity;
    }

    GameObject& camera = scene.Create("Camera");
};
}  // namespace

TEST_F(ScreenshakerTest, ALostLifeShakesEveryAxisWithinTheIntensityForATenthOfASecondThenRests) {
    const std::vector<Vec3> seen = ShakeOnLoss(5);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_NE(seen[i].x, rest.x);
        EXPECT_NE(seen[i].y, rest.y);
        EXPECT_NE(seen[i].z, rest.z);
        EXPECT_TRUE(WithinIntensityOfRest(seen[i]));
    }
    EXPECT_EQ(seen[4], rest);
    EXPECT_EQ(seen[5], rest);
}

// Without the reset to the rest position the second shake would start (and end) wherever the
// first one had thrown the camera.
TEST_F(ScreenshakerTest, TwoLossesWithinATenthOfASecondGiveOneCompleteShakeFromTheSecondLoss) {
    ShakeOnLoss(1);
    const std::vector<Vec3> seen = ShakeOnLoss(5);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_NE(seen[i], rest);
        EXPECT_TRUE(WithinIntensityOfRest(seen[i]));
    }
    EXPECT_EQ(seen[4], rest);
    EXPECT_EQ(seen[5], rest);
}

// Reduced motion: the hit is felt through sound and sparks, the screen stays still.
TEST_F(ScreenshakerTest, WithReducedMotionALostLifeLeavesTheCameraAtRest) {
    scene.store().SetInt(SaveKeys::ReducedMotion, 1);
    for (const Vec3& p : ShakeOnLoss(5)) EXPECT_EQ(p, rest);
    scene.store().SetInt(SaveKeys::ReducedMotion, 0);  // switched back off mid-run: shakes again
    EXPECT_NE(ShakeOnLoss(1)[0], rest);
}
