#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/tasks/TaskSlot.h"

class Slider;

// How far the cat has come through the level: the in-game bar fills as the level's end
// marker scrolls down to the player's path, and goes on after a revive. A run that ends before
// the level's end shows the progress reached on the end screen's bar; past the level's end
// (endless mode) neither bar is shown again in that run.
class ProgressBar : public Behaviour<ProgressBar> {
  public:
    Slider* inGameProgressBar = nullptr;
    Slider* endProgressBar = nullptr;

  protected:
    void OnCreate() override;

  private:
    void StartProgress();
    void ShowFinalProgress();
    void ResumeProgress();
    void Reset();
    void RemoveProgress();
    Task TrackProgress();
    // The object while it is still alive and active, else null.
    GameObject* Live(ObjectHandle object) const;
    static void SetShown(Slider* bar, bool shown);

    // Handles, not pointers: a retry's first step can find the last run's path and level end,
    // which are destroyed moments later when they recycle themselves on the same run start.
    ObjectHandle playerPos;
    ObjectHandle endLevelPos;
    float totalDistance = 0;
    bool firstLoopDone = false;
    TaskSlot trackProgressTag{this, TaskSlot::WhileAlive};
};
