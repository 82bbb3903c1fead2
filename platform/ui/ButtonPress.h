#pragma once

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

class Button;

// The feel of a press: while a finger holds a usable button it squashes a little and its
// picture darkens; on release it springs back. Sits beside the Button. Runs on real time, so
// the buttons of the pause menu respond while the game stands still.
class ButtonPress : public Behaviour<ButtonPress>, public PointerHandler {
  public:
    float pressedScale = 0.93f;
    float pressedShade = 0.78f;   // the picture's colour is multiplied by this while held
    float settleSeconds = 0.07f;  // about how long the squash and the spring back take

    bool Pressed() const { return pressed; }

    void OnPointerDown() override;
    void OnPointerUp() override;

    void Update() override;

  protected:
    void OnDisable() override;

  private:
    void Release();

    bool pressed = false;
    bool settling = false;
    Vec3 restScale{1, 1, 1};
    Vec3 written{1, 1, 1};  // the scale this last gave the button
    Colour restColour;
    Colour shadedColour;
};
