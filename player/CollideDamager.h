#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Damaging level content: reports a touch of the player's body.
class CollideDamager : public Behaviour<CollideDamager> {
  public:
    static inline Event<CollideDamager> OnPlayerHit{"CollideDamager.OnPlayerHit"};

    void OnContactBegin(Collider& other) override;
};
