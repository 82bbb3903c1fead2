#pragma once

#include "platform/physics/Collider.h"

// Scales with the larger of the object's two scale factors, so it stays round.
class CircleCollider : public Behaviour<CircleCollider, Collider> {
  public:
    float radius = 0.5f;
    ColliderShape ScaledShape(Vec2 scale) const override;
};
