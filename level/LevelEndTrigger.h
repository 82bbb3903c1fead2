#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Marks the end of a level object; the player touching it starts the next repetition.
class LevelEndTrigger : public Behaviour<LevelEndTrigger> {
public:
    static inline Event<LevelEndTrigger> OnLevelEndTriggerHit{"LevelEndTrigger.OnLevelEndTriggerHit"};
};
