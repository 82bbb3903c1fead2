#pragma once

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

// Carries the level object down past the player at a constant speed while a run is on.
class LevelScroller : public Behaviour<LevelScroller> {
  public:
    float scrollSpd = 1;  // world units per second; the spawner adds its steps to a copy's value

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void PauseScroll();
    void ResumeScroll();
    void Hide();
    Task Scroll();

    TaskSlot scrollTag{this, TaskSlot::WhileEnabled};
};
