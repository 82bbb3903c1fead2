#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The lives of the current run.
class PlayerLives : public Behaviour<PlayerLives> {
public:
    static inline Event<PlayerLives> OnLoseLife{"PlayerLives.OnLoseLife"};
    static inline Event<PlayerLives> OnLastLife{"PlayerLives.OnLastLife"};
    static inline Event<PlayerLives> OnZeroLives{"PlayerLives.OnZeroLives"};
};
