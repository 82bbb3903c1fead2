#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The explosion area of a mine; reports a hit on the player's body.
class BombExplosion : public Behaviour<BombExplosion> {
  public:
    static inline Event<BombExplosion> OnExplode{"BombExplosion.OnExplode"};

    void OnContactBegin(Collider& other) override;
};
