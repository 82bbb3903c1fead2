#pragma once

#include <vector>

#include "platform/math/Vec.h"
#include "platform/physics/ColliderShape.h"
#include "platform/scene/Component.h"

// A 2D trigger collider on an object. Colliders never push each other: they only report
// that a contact began. The on/off switch is the component's enabled flag; a collider
// switched on while it overlaps another starts a contact at the next physics step.
// The other side of a contact reads this collider's object tag and layer name.
//
// A contact is delivered after the physics step as OnContactBegin(other) to every enabled
// component of each side's object. Shape settings (offset, radius, size, points) and the
// object's transform and scale are read again at every step. A collider's copy shares
// nothing with its original but the settings: the physics world keeps the bodies.
class Collider : public Component {
  public:
    Vec2 offset;  // centre relative to the object, in its local units

    // The outline for an object whose lossy scale is `scale`.
    virtual ColliderShape ScaledShape(Vec2 scale) const = 0;

  protected:
    void OnEnable() final;
    void OnDisable() final;
};
