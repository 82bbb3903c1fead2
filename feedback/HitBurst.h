#pragma once

#include "platform/scene/Component.h"

class ParticleSystem;

// A spray of hot sparks from the cat at every life lost. On the player's template: each run's
// copy listens while it is enabled.
class HitBurst : public Behaviour<HitBurst> {
  public:
    ParticleSystem* bursts = nullptr;
    int count = 22;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Burst();
};
