#pragma once

#include <cstdint>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class PathInfo;

// What a tap does to a navigator.
enum class InputAction : int32_t { None = 0, Reverse = 1, Pause = 2 };
// What a navigator does at an end of a path that does not loop.
enum class PathEndAction : int32_t { Halt = 0, Stop = 1, Reverse = 2 };

// Moves its object along a path at a steady speed in path-parameter units per second. The
// player is one: a tap flips it, holding the screen stands it still. Every navigator
// freezes when a run ends and moves on when it is revived; pooled ones go back to the pool
// when a run starts or is left, unless disableRecycle says they belong to something else.
class PathNav : public Behaviour<PathNav> {
  public:
    PathInfo* path = nullptr;
    bool localSpacePath = false;  // follow the path's local point positions
    bool disableRecycle = false;
    bool autoActivate = false;
    bool randomReverse = false;  // flip startReverse on enable with a chance of one half
    bool startReverse = false;
    InputAction inputAction = InputAction::None;
    bool affectedByHold = false;
    PathEndAction pathEndAction = PathEndAction::Halt;
    float startPoint = 0;
    bool randomStartPoint = false;
    float moveSpd = 1;
    bool randomMoveSpd = false;
    Vec2 randomMoveSpdRange{1, 2};
    static constexpr float startDelay = 0.2f;  // seconds from a start until it moves

    // (Re)starts the navigation from where the navigator stands, after a short wait.
    void RunNavigator();

    bool CurReverse() const { return curReverse; }
    float CurLerp() const { return curLerp; }
    float CurMoveSpd() const { return curMoveSpd; }
    bool CurPause() const { return curPause; }
    bool CurHold() const { return curHold; }

    void RemapReferences(const ReferenceMap& map) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Initialize();
    float PickMoveSpd();
    Task Navigate();
    static float WrapLoop(float lerp, bool reverse);
    void WritePosition();

    void Reverse();
    void PauseToggle();
    void PauseTrue();
    void PauseFalse();
    void Hold();
    void UnHold();
    void Recycle();
    void Hide();

    bool curReverse = false;
    float curLerp = 0;
    float curMoveSpd = 0;
    bool curPause = false;
    bool curHold = false;
    TaskSlot navigateTag{this, TaskSlot::WhileEnabled};
};
