#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// A spawn point of a level: spawns its content as it scrolls past the spawn line.
class LevelContentSpawner : public Behaviour<LevelContentSpawner> {
public:
    static inline Event<LevelContentSpawner> OnShootingStarSpawned{"LevelContentSpawner.OnShootingStarSpawned"};
};
