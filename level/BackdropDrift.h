#pragma once

#include "platform/scene/Component.h"

// Lets the run's space picture drift slowly up and down and breathe a little in size, so a
// run reads as travel even where no star passes. Each run starts from the rest place. The
// sway stays well inside the picture's margin, so no edge shows, screen shake included.
class BackdropDrift : public Behaviour<BackdropDrift> {
  public:
    float amplitude = 0.5f;  // world units up and down
    float period = 26;       // seconds for one sway
    float breathe = 0.02f;   // largest extra scale

    void Update() override;

  protected:
    void OnCreate() override;

  private:
    void Restart();
    float phase = 0;  // seconds of play
};
