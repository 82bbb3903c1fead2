#pragma once

#include "platform/scene/Component.h"

// The view onto the world: orthographic, y up, centred on its object's world position. The
// game shakes the screen by moving the camera's parent, so the view follows the world
// position, not the local one. Rotation and depth are not used.
class Camera : public Behaviour<Camera> {
  public:
    float orthographicSize = 5;  // half the view's height, in world units
};
