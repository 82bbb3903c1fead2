#pragma once

#include <optional>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

// Spins its object about its own axis for as long as it is enabled, at a speed and in a
// direction drawn when it is enabled. A paused game stops the spin (scaled time).
class ContinuousRotate : public Behaviour<ContinuousRotate> {
  public:
    bool randomStartRotate = false;
    bool randomDir = false;
    bool reverseDir = false;
    Vec2 rotateSpdRange{5, 5};  // degrees per second, lowest and highest

    // +1, or -1 when reversed; a random direction flips that when its draw (0 .. 99) is above
    // 50. `draw` is none without a random direction.
    static float Direction(bool reverseDir, std::optional<int> draw);

  protected:
    void OnEnable() override;

  private:
    Task Rotate();
    TaskSlot rotateTag{this, TaskSlot::WhileEnabled};
};
