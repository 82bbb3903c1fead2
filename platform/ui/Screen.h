#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

// A UI canvas shown or hidden as a whole through its enabled flag. A hidden screen neither
// draws nor takes touches, but its objects stay active and their components keep running.
// Screens draw and take touches in ascending sortOrder (higher is on top).
//
// A screen with an intro fades in and rises the last `introSlide` reference pixels into
// place over `introSeconds` of real time each time it is shown. Only the drawing moves:
// touches land where the screen will be.
class Screen : public Behaviour<Screen> {
  public:
    int sortOrder = 0;
    // The world's overlay layer is drawn right over this screen (see WorldRenderer).
    bool worldOverlay = false;
    float introSeconds = 0;  // 0: no intro
    float introSlide = 0;

    bool Shown() const { return Enabled(); }
    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    // 0 when just shown, 1 once the intro is over (and always without one), eased.
    float IntroProgress(double realTime) const;

    // How many screens have been created in a running scene, in any scene of the process:
    // a list of the screens is complete while this stays the same (see UiSystem).
    static uint64_t Made() { return made; }

  protected:
    void OnCreate() override;
    void OnEnable() override;

  private:
    static inline uint64_t made = 0;
    double shownAt = -1e9;
};
