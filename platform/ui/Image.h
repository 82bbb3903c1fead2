#pragma once

#include "platform/math/Vec.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

// A UI picture filling its object's rect. With raycastTarget it takes touches, and so
// swallows them for whatever lies below it. A null sprite draws a plain colour fill.
class Image : public Behaviour<Image> {
  public:
    const Sprite* sprite = nullptr;
    Colour colour = Colour::White();
    bool raycastTarget = true;
};
