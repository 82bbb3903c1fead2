#pragma once

#include "platform/scene/Component.h"

// One dot of a drawn path: goes back to the pool as soon as it is switched off, so the dots
// vanish together with the path they were drawn along.
class PathDrawPoint : public Behaviour<PathDrawPoint> {
  protected:
    void OnDisable() override;
    void OnDestroy() override;
};
