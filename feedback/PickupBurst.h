#pragma once

#include "platform/scene/Component.h"

class ParticleSystem;
class PickupFlight;
class Sprite;
class SpriteRenderer;

// A puff of sparks where a star or shard is picked up, and a light ring in place of the
// pickup's own picture. Sits beside the Collectible on its template and sees the same first
// touch of the player; the sparks come from a particle system in the world, so they stay
// where the pickup was as it grows and fades away.
//
// The pickup still grows and fades as the rules say; what grows is drawn as the ring, a thin
// glow that is gone after `ringSeconds`, so the full-sized picture never covers the path or a
// hazard.
class PickupBurst : public Behaviour<PickupBurst> {
  public:
    ParticleSystem* bursts = nullptr;
    int count = 18;
    const Sprite* restingSprite = nullptr;  // the pickup's own picture, back on every enable
    const Sprite* ringSprite = nullptr;
    float ringSeconds = 0.4f;
    PickupFlight* flight = nullptr;  // sends a copy to the HUD's counter

    void OnContactBegin(Collider& other) override;
    void Update() override;

  protected:
    void OnEnable() override;

  private:
    SpriteRenderer* Look();

    bool burst = false;     // once per pickup: the body and the pickup radius may both touch
    float ringAge = -1;     // seconds the ring has shown; -1 while it does not
};
