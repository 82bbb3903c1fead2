#pragma once

#include <gtest/gtest.h>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/PlayerLives.h"

// The real run events for the hit feedback: the game state manager raises the run's start,
// end, revive and exit, the player's lives raise the lost lives. Tests add their feedback
// objects first, then call Launch() and StartRun().
class FeedbackRun : public ::testing::Test {
  protected:
    static constexpr float dt = 0.1f;

    // Launches into the main menu, which leaves the run with OnGameExit, as at every launch.
    void Launch() {
        scene.store().SetInt(SaveKeys::AcceptedPolicy, 0);
        scene.Start();
        scene.Frame(dt);
    }
    void StartRun() { game.InGame(); }
    void Frames(int n, float frameTime = dt) {
        for (int i = 0; i < n; i++) scene.Frame(frameTime);
    }
    void LoseLives(int n) {
        for (int i = 0; i < n; i++) lives.DepleteLife();
    }

    Scene scene;
    GameObject& managers = scene.Create("Managers");
    GameStateManager& game = managers.AddComponent<GameStateManager>();
    PlayerLives& lives = managers.AddComponent<PlayerLives>();  // 3 lives a run
};
