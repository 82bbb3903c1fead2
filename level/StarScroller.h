#pragma once

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"

// Sits on the background star particles: while a run is on, a downward force carries the
// stars past, so the field moves with the level; outside a run they hang still.
class StarScroller : public Behaviour<StarScroller> {
  public:
    void StartScroll();
    void EndScroll();

  protected:
    void OnCreate() override;

  private:
    ParticleSystem::ForceOverLifetime* particle = nullptr;
    float scrollSpd = 0.35f;
};
