#pragma once

#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

// Draws a sprite in the world at its object's transform. `size` is the drawn size in world
// units at scale 1; the object's scale multiplies it. Switched on and off with SetEnabled.
// Higher sortingOrder draws on top; equal orders draw in scene order.
class SpriteRenderer : public Behaviour<SpriteRenderer> {
  public:
    const Sprite* sprite = nullptr;
    Colour colour = Colour::White();
    Vec2 size{1, 1};
    int sortingOrder = 0;
    // On its way out (a pickup growing as it fades): drawn from the cache's rounded sizes,
    // never rasterised at a size of its own, which would stall the frame for a passing picture.
    bool passing = false;
    // A backdrop made for the field: it grows to cover a screen of any shape (WorldRenderer).
    bool coversView = false;
    // Draws the sprite's marked variant where it has one (Sprite::Marked): whatever art the
    // game shows at the time, the same art with marks.
    bool marked = false;
};
