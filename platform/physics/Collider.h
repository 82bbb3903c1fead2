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

// Scales with the larger of the object's two scale factors, so it stays round.
class CircleCollider : public Behaviour<CircleCollider, Collider> {
  public:
    float radius = 0.5f;
    ColliderShape ScaledShape(Vec2 scale) const override;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
  public:
    Vec2 size{1, 1};
    ColliderShape ScaledShape(Vec2 scale) const override;
};

// A polygon with fewer than 3 points, more than 8, or without area detects nothing.
class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
  public:
    std::vector<Vec2> points;  // convex, counter-clockwise, at most 8
    ColliderShape ScaledShape(Vec2 scale) const override;
};

// Makes its object's colliders detect contacts while the object moves (the player's body
// and pickup radius). Without one, a collider is static and meets only bodies.
// It counts for the colliders of its object and of all its descendants, and those never
// meet each other. Only an enabled one counts; adding one or switching it on or off starts
// the contacts of its colliders over.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
  public:
    Vec2 velocity;  // world units per second, applied every physics step

  protected:
    void OnEnable() override;
    void OnDisable() override;
};
