#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// A mine: arms when the player comes near and explodes a moment later.
class Bomb : public Behaviour<Bomb> {
public:
    static inline Event<Bomb> OnTrigger{"Bomb.OnTrigger"};
};
