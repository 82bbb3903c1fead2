#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Sends passed level content back to the pool at the clean line.
class LevelContentRecycler : public Behaviour<LevelContentRecycler> {
public:
    static inline Event<LevelContentRecycler> OnObstaclePass{"LevelContentRecycler.OnObstaclePass"};
    static inline Event<LevelContentRecycler> OnShootingStarPass{"LevelContentRecycler.OnShootingStarPass"};
};
