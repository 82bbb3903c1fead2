#pragma once

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

class InputManager;
class Button;

// The pointer handler on the game's input surface. The button's interactable flag, which the
// input manager switches, gates both handlers.
class InputButton : public Behaviour<InputButton>, public PointerHandler {
  public:
    InputManager* inputManager = nullptr;

    void OnPointerDown() override;
    void OnPointerUp() override;

  protected:
    void OnCreate() override;

  private:
    Button* btn = nullptr;
};
