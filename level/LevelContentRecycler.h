#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

// On every level content template: sends the content back to the pool once the scrolling
// level has carried it down to the clean line, and reports that the player got past it.
class LevelContentRecycler : public Behaviour<LevelContentRecycler> {
  public:
    static inline Event<LevelContentRecycler> OnObstaclePass{"LevelContentRecycler.OnObstaclePass"};
    static inline Event<LevelContentRecycler> OnShootingStarPass{
        "LevelContentRecycler.OnShootingStarPass"};

    bool isObstacle = false;
    bool isShootingStar = false;

    void Recycle();

  protected:
    void OnEnable() override;

  private:
    Task Wait();

    TaskSlot waitTag{this, TaskSlot::WhileEnabled};
};
