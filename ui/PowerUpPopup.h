#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The power-up shop.
class PowerUpPopup : public Behaviour<PowerUpPopup> {
  public:
    static inline Event<PowerUpPopup> OnPurchase{"PowerUpPopup.OnPurchase"};
};
