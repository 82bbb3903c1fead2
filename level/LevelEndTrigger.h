#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Marks the end of a level object; the player touching it starts the next repetition.
// It lies two levels below the level object, which it removes with everything still in it
// (through the level's recycler, so that the next repetition reuses the copies).
class LevelEndTrigger : public Behaviour<LevelEndTrigger> {
  public:
    static inline Event<LevelEndTrigger> OnLevelEndTriggerHit{
        "LevelEndTrigger.OnLevelEndTriggerHit"};

    void OnContactBegin(Collider& other) override;

  protected:
    void OnEnable() override;

  private:
    bool isHit = false;
};
