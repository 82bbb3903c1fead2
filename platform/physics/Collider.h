#pragma once

#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

// A 2D trigger collider on an object. Colliders never push each other: they only report
// that a contact began. The on/off switch is the component's enabled flag; a collider
// switched on while it overlaps another starts a contact at the next physics step.
// The other side of a contact reads this collider's object tag and layer name.
class Collider : public Component {
public:
    Vec2 offset;  // centre relative to the object, in its local units
};

class CircleCollider : public Behaviour<CircleCollider, Collider> {
public:
    float radius = 0.5f;
};

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    Vec2 size{1, 1};
};

class PolygonCollider : public Behaviour<PolygonCollider, Collider> {
public:
    std::vector<Vec2> points;  // convex, counter-clockwise, at most 8
};

// Makes its object's colliders detect contacts while the object moves (the player's body
// and pickup radius). Without one, a collider is static and meets only bodies.
class Rigidbody2D : public Behaviour<Rigidbody2D> {
public:
    Vec2 velocity;  // world units per second, applied every physics step
};
