/*
 * Checks three kinds of background motion: spinning, random sizing and the force on the stars.
 * Spin and size are set up when a component is enabled, so those tests switch objects off and on
 * to apply settings or start over. The star force follows the run's events, so that test adds the
 * real game state manager and lives and steps through a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/ContinuousRotate.h"
#include "level/RandomScale.h"
#include "level/StarScroller.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerLives.h"

namespace {
float AngleZ(const GameObject& object) { return object.WorldRotation().EulerAngles().z; }
}  // namespace

TEST(ContinuousRotateDirection, ARandomDirectionFlipsOn49OfThe100Draws) {
    for (bool reverse : {false, true}) {
        const float usual = reverse ? -1 : 1;
        int flips = 0;
        for (int draw = 0; draw < 100; draw++)
            flips += ContinuousRotate::Direction(reverse, draw) != usual;
        // Draw 50 keeps the usual direction and draw 51 flips it, which fits 51 to 99 flipping: 49
        // draws.
        EXPECT_EQ(flips, 49) << "reversed: " << reverse;
        EXPECT_EQ(ContinuousRotate::Direction(reverse, 50), usual);
        EXPECT_EQ(ContinuousRotate::Direction(reverse, 51), -usual);
        // Without a draw, the reverse flag alone decides.
        EXPECT_EQ(ContinuousRotate::Direction(reverse, std::nullopt), usual);
    }
}

TEST(ContinuousRotateSpin, WithTheDefaultsItStartsAtZeroAndTurnsFiveDegreesASecondUntilPaused) {
    Scene scene;
    scene.Start();
    GameObject& rock = scene.Create("Rock");
    rock.localRotation = Quat::Euler(0, 0, 40);
    rock.AddComponent<ContinuousRotate>();
    // Enabling has replaced the 40 degrees set above with the start angle 0.
    EXPECT_NEAR(AngleZ(rock), 0, 1e-3);
    for (int i = 0; i < 10; i++) scene.Frame(0.1f);
    // Ten frames of 0.1 s make one second, so 5 degrees.
    EXPECT_NEAR(AngleZ(rock), 5, 1e-3);
    scene.time.timeScale = 0;
    // With a time scale of 0 the frames still run but add no angle.
    for (int i = 0; i < 10; i++) scene.Frame(0.1f);
    EXPECT_NEAR(AngleZ(rock), 5, 1e-3);
    scene.time.timeScale = 1;
    rock.SetActive(false);  // disabling stops the spin; enabling starts it over
    scene.Frame(0.1f);
    EXPECT_NEAR(AngleZ(rock), 5, 1e-3);
    rock.SetActive(true);  // from 0, and the first step already turns by this frame's time
    EXPECT_NEAR(AngleZ(rock), 0.5f, 1e-3);
}

TEST(ContinuousRotateSpin, ARandomStartIsAWholeDegreeAndReverseTurnsTheOtherWay) {
    Scene scene(4);
    scene.Start();
    GameObject& rock = scene.Create("Rock");
    ContinuousRotate& rotate = rock.AddComponent<ContinuousRotate>();
    // Switched off so that the settings below are in place when the next enable picks the start
    // angle. The enable caused by AddComponent ran with the defaults.
    rock.SetActive(false);
    rotate.randomStartRotate = true;
    rotate.reverseDir = true;
    // Equal ends leave 10 degrees a second as the only possible speed.
    rotate.rotateSpdRange = {10, 10};
    rock.SetActive(true);
    const float start = AngleZ(rock);
    // No frame has run yet, so the first step on enabling adds nothing and the angle is still
    // whole.
    EXPECT_NEAR(start, std::round(start), 1e-3);
    scene.Frame(0.5f);
    // 10 degrees a second over the capped 0.1 s is 1 degree. Adding 360 before the remainder
    // handles the wrap: from 0 the angle goes to 359, and 0 - 359 + 360 is 1.
    EXPECT_NEAR(std::fmod(start - AngleZ(rock) + 360, 360), 1, 1e-3);  // 0.1 s at most: capped
}

TEST(RandomScaleSize, EachEnableDrawsAUniformScaleWithinTheRange) {
    Scene scene(9);
    scene.Start();
    GameObject& rock = scene.Create("Rock");
    EXPECT_EQ(rock.AddComponent<RandomScale>().scaleRange, (Vec2{1, 1}));
    EXPECT_EQ(rock.localScale, (Vec3{1, 1, 1}));  // the default leaves the size alone
    GameObject& other = scene.Create("Other");
    other.SetActive(false);
    other.AddComponent<RandomScale>().scaleRange = {0.5f, 2};
    // Each round ends with the object off, otherwise the next SetActive(true) would not be an
    // enable and would draw no new scale.
    for (int k = 0; k < 20; k++) {
        other.SetActive(true);
        const Vec3 s = other.localScale;
        EXPECT_TRUE(s.x >= 0.5f && s.x <= 2) << s.x;
        // One draw serves all three axes, so the shape is kept.
        EXPECT_TRUE(s.x == s.y && s.y == s.z);
        other.SetActive(false);
    }
}

TEST(StarScrollerForce, TheStarsFallDuringARunAndHangStillOutsideIt) {
    Scene scene;
    GameObject& managers = scene.Create("Managers");
    GameStateManager& game = managers.AddComponent<GameStateManager>();
    PlayerLives& lives = managers.AddComponent<PlayerLives>();
    GameObject& field = scene.Create("Star Field");
    ParticleSystem& stars = field.AddComponent<ParticleSystem>();
    field.AddComponent<StarScroller>();
    scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
    scene.Start();
    scene.Frame(0.1f);  // the main menu, which leaves the run

    struct Step {
        const char* what;
        std::function<void()> act;
        float force;
    };
    // The order matters, as each step starts from the state the one before it left: the revive
    // needs the ended run. The launch row does nothing and checks what the main menu left behind.
    const Step steps[] = {
        {"launch", [] {}, 0},
        {"start", [&] { game.InGame(); }, -0.35f},
        {"end", [&] { lives.SetLife(-3); }, 0},
        {"revive", [&] { game.Revive(); }, -0.35f},
        {"exit", [&] { game.MainMenu(); }, 0},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_FLOAT_EQ(stars.forceOverLifetime.yMultiplier, step.force) << step.what;
        EXPECT_FLOAT_EQ(stars.forceOverLifetime.xMultiplier, 0) << step.what;
    }
}
