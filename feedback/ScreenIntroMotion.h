#pragma once

#include <utility>
#include <vector>

#include "platform/scene/Component.h"

class Screen;

// Keeps the screens under its object in step with the reduced-motion setting: with it on, a
// screen that opens only fades in instead of also rising into place. Reads the setting at the
// scene's start and on every change of the options; lives as long as the scene.
class ScreenIntroMotion : public Behaviour<ScreenIntroMotion> {
  public:
    void Apply();

  protected:
    void OnCreate() override;

  private:
    std::vector<std::pair<Screen*, float>> slides;  // each screen's own rise
};
