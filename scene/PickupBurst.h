#pragma once

#include "platform/scene/Component.h"

class ParticleSystem;

// A puff of sparks where a star or shard is picked up. Sits beside the Collectible on its
// template and sees the same first touch of the player; the sparks come from a particle
// system in the world, so they stay where the pickup was as it grows and fades away.
class PickupBurst : public Behaviour<PickupBurst> {
  public:
    ParticleSystem* bursts = nullptr;
    int count = 18;

    void OnContactBegin(Collider& other) override;

  protected:
    void OnEnable() override;

  private:
    bool burst = false;  // once per pickup: the body and the pickup radius may both touch
};
