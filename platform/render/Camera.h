#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

// The view onto the world: orthographic, y up, centred on its object's world position. The
// game shakes the screen by moving the camera's parent, so the view follows the world
// position, not the local one. Rotation and depth are not used.
//
// A screen taller than the field shows the world past it above and below. Where something
// there would pop in or out of sight (the game's content comes and goes at fixed lines), the
// edge fade shades the world towards `edgeFadeColour`: clear at `edgeFadeFrom` world units
// above and below the origin, at the colour's alpha from `edgeFadeTo` outwards. Drawing only.
class Camera : public Behaviour<Camera> {
  public:
    float orthographicSize = 5;              // half the view's height, in world units
    float edgeFadeFrom = 0, edgeFadeTo = 0;  // equal: no fade
    Colour edgeFadeColour{0, 0, 0, 0};
};
