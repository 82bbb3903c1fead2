#pragma once

#include "platform/scene/Component.h"

class Screen;
enum class Menu : int32_t;

// Keeps the menu background out of the run: the world is drawn below the UI, and the in-game
// screen is see-through apart from its HUD. Sits on the background's screen.
class BackgroundScreenToggle : public Behaviour<BackgroundScreenToggle> {
  protected:
    void OnCreate() override;

  private:
    void Switch(Menu menu);
    Screen* screen = nullptr;
};
