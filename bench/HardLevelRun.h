#pragma once

#include <cstdint>
#include <random>

#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"

// The hard level as the run benchmarks play it, on a saved state in memory with the privacy
// policy accepted: the hardest level picked through the level select, and a scripted player
// who holds the touch surface for a moment and lets go (a tap that flips the cat), then waits
// a second or two; the run is revived whenever it ends, so the level goes on. The touches go
// through the UI at the surface's centre, as a finger's would.
class HardLevelRun {
  public:
    explicit HardLevelRun(uint32_t seed = 12345);  // built, not started
    ~HardLevelRun();
    HardLevelRun(const HardLevelRun&) = delete;
    HardLevelRun& operator=(const HardLevelRun&) = delete;

    bool Built() const { return game.dataFaults.empty() && game.screens.levelSelectUI; }
    // Starts the scene, steps its first frame and starts a run of the hardest level.
    void Start(float dt);
    // The player's part of frame `frame` (counted from 0): a revive, a touch going down or up.
    void Act(int frame);

    Scene scene;
    GameScene game;
    UiSystem ui{scene};
    int revives = 0;
    // Touches so far (a press and a release each count), and the heap allocations they made.
    int touches = 0;
    uint64_t touchAllocations = 0;

  private:
    void RunEnded() { ended = true; }
    void Touch(bool down);

    std::mt19937 script{7};
    std::uniform_int_distribution<int> pause{40, 150}, hold{3, 25};
    int nextDown = 0, nextUp = -1;
    bool ended = false;
    bool subscribed = false;
};
