#pragma once

#include "platform/scene/Component.h"

enum class CollectType : int32_t;

// A buzz at every lost life and a short tick at every pickup, while the player has vibration
// on (by default wherever the device can vibrate). Feedback only: the run never hears of it.
// Lives as long as the scene: it subscribes on creation and never unsubscribes.
class VibrationFeedback : public Behaviour<VibrationFeedback> {
  public:
    int hitMilliseconds = 120;
    int pickupMilliseconds = 25;

  protected:
    void OnCreate() override;

  private:
    void Hit();
    void Pickup(CollectType type, int points);
};
