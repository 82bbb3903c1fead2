#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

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
