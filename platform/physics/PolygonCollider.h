#pragma once

#include <vector>

#include "platform/physics/Collider.h"

// A polygon with fewer than 3 points, more than 8, or without area detects nothing.
class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
  public:
    std::vector<Vec2> points;  // convex, counter-clockwise, at most 8
    ColliderShape ScaledShape(Vec2 scale) const override;
};
