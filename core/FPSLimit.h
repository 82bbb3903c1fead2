#pragma once

#include "platform/scene/Component.h"

// Fixes the target frame rate at launch: a steady 60 is smoother on a cheap phone than an
// uneven maximum, and saves battery.
class FPSLimit : public Behaviour<FPSLimit> {
  protected:
    void OnCreate() override;
};
