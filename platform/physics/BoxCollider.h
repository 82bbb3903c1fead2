/*
 * A box collider, one unit on each side by default.
 */
#pragma once

#include "platform/physics/Collider.h"

class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    Vec2 size{1, 1};
    ColliderShape ScaledShape(Vec2 scale) const override;
};
