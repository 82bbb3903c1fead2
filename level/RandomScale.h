#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"

// Gives its object a random uniform size each time it is enabled, so copies of one template
// differ.
class RandomScale : public Behaviour<RandomScale> {
  public:
    Vec2 scaleRange{1, 1};  // lowest and highest scale, both included

  protected:
    void OnEnable() override;
};
