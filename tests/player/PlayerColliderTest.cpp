#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody2D.h"
#include "player/PlayerCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "player/CollideDamager.h"
#include "tests/player/PlayerRun.h"

// Frames of 0.1 s, so the default delayTime of 1.5 s is 15 frames.
namespace {
class PlayerColliderTest : public PlayerRun {
  protected:
    void SetUp() override {
        Launch();
        StartRun();
    }
    bool BodyOn() const { return Body().Enabled(); }
    // The frame, counted from now, on which the body is on again; 0 if it stays off for 60.
    int FramesUntilBodyOn() {
        for (int frame = 1; frame <= 60; frame++) {
            Frames(1);
            if (BodyOn()) return frame;
        }
        return 0;
    }
};

struct HideCase {
    const char* name;
    std::vector<int> hitFrames;  // frames from the first hit at which a life is lost
    int onAgain;                 // frames from the first hit until the body is on again
};

struct EndCase {
    const char* name;
    std::function<void()> end;
};
}  // namespace

TEST_F(PlayerColliderTest, ALostLifeSwitchesTheBodyOffForDelayTimeCountedFromTheLatestHit) {
    const HideCase table[] = {
        {"one hit", {0}, 15},
        {"a second hit one second in starts the wait over", {0, 10}, 25},
    };
    lives.lives = 9;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        StartRun();
        int frame = 0;
        for (int hit : row.hitFrames) {
            Frames(hit - frame);
            frame = hit;
            LoseLives(1);
            EXPECT_FALSE(BodyOn());
        }
        EXPECT_EQ(frame + FramesUntilBodyOn(), row.onAgain);
    }
}

TEST_F(PlayerColliderTest, TheEndOfARunKeepsTheBodyOffPastAPendingShowUntilTheNextRunStarts) {
    const EndCase table[] = {
        {"the last life is lost", [this] { LoseLives(2); }},
        {"back to the menu", [this] { game.MainMenu(); }},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        StartRun();
        LoseLives(1);
        Frames(5);
        row.end();
        EXPECT_EQ(FramesUntilBodyOn(), 0);
        // A player that is still there when a run starts is switched on by it.
        game.InGame();
        EXPECT_TRUE(BodyOn());
    }
}

TEST_F(PlayerColliderTest,
       AReviveAfterADeathInTheMiddleOfTemporaryHideBringsTheBodyBackAfterDelayTime) {
    LoseLives(2);
    Frames(5);
    LoseLives(1);  // the death comes while the second hit's hide is still waiting
    Frames(20);
    EXPECT_FALSE(BodyOn());

    game.Revive();
    EXPECT_FALSE(BodyOn());
    EXPECT_EQ(FramesUntilBodyOn(), 15);
}

TEST_F(PlayerColliderTest, ARecycledPlayerStopsListeningToEveryEvent) {
    auto listeners = [] {
        return std::vector<size_t>{GameStateManager::OnGameStart.ListenerCount(),
                                   GameStateManager::OnGameEnd.ListenerCount(),
                                   GameStateManager::OnGameExit.ListenerCount(),
                                   GameStateManager::OnGameRevive.ListenerCount(),
                                   PlayerLives::OnLoseLife.ListenerCount()};
    };
    scene.pool().Recycle(*player);
    Frames(1);  // a player copy is destroyed, not kept, at the end of the frame
    const auto without = listeners();
    player = &scene.pool().Spawn(playerTemplate, nullptr, {});
    EXPECT_NE(listeners(), without);
    scene.pool().Recycle(*player);
    Frames(1);
    EXPECT_EQ(listeners(), without);
}

// Through real contacts: the player flies up at 5 units a second (0.5 a frame). The pickup
// radius reaches 1.3 from an asteroid's centre, the body 0.6.
TEST_F(PlayerColliderTest, ObstaclesCloserThanDelayTimeCostOneLifeAndThePickupRadiusIsNeverHit) {
    auto asteroid = [&](Vec3 at) {
        GameObject& o = scene.Create("Asteroid");
        o.localPosition = at;
        o.AddComponent<CircleCollider>().radius = 0.3f;
        o.AddComponent<CollideDamager>();
    };
    asteroid({0, 2, 0});
    asteroid({0, 3, 0});      // 0.2 s after the first
    asteroid({1.2f, 10, 0});  // beside the way, once the body is back
    asteroid({0, 13, 0});
    player->GetComponent<Rigidbody2D>()->velocity = {0, 5};

    Frames(2);  // y = 1: only the pickup radius touches the first
    EXPECT_EQ(Count("CollideDamager.OnPlayerHit"), 0);
    Frames(1);  // y = 1.5
    EXPECT_EQ(Count("CollideDamager.OnPlayerHit"), 1);
    EXPECT_EQ(lives.CurLives(), 2);
    Frames(18);  // y = 10.5: the body is on again since y = 9
    EXPECT_TRUE(BodyOn());
    EXPECT_EQ(Count("CollideDamager.OnPlayerHit"), 1);
    Frames(9);  // y = 15
    EXPECT_EQ(Count("CollideDamager.OnPlayerHit"), 2);
    EXPECT_EQ(lives.CurLives(), 1);
}
