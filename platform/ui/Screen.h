#pragma once

#include "platform/scene/Component.h"

// A UI canvas shown or hidden as a whole through its enabled flag. A hidden screen neither
// draws nor takes touches, but its objects stay active and their components keep running.
// Screens draw and take touches in ascending sortOrder (higher is on top).
class Screen : public Behaviour<Screen> {
  public:
    int sortOrder = 0;
    // The world's overlay layer is drawn right over this screen (see WorldRenderer).
    bool worldOverlay = false;
    bool Shown() const { return Enabled(); }
    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }
};
