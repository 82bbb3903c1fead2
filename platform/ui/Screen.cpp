/*
 * Times a screen's intro in real time, starting again whenever the screen is enabled.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/scene/Scene.h"

void Screen::OnCreate() { made++; }

void Screen::OnEnable() { shownAt = scene().time.RealTime(); }

float Screen::IntroProgress(double realTime) const {
    if (introSeconds <= 0) return 1;
    const float t = std::clamp(static_cast<float>((realTime - shownAt) / introSeconds), 0.0f, 1.0f);
    const float rest = 1 - t;
    // Halfway through, rest is 0.5 and the result 0.875.
    return 1 - rest * rest * rest;  // quick at first, settling gently
}
