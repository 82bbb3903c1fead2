#pragma once

#include <SDL_events.h>

#include <vector>

#include "platform/input/InputCommand.h"

// Turns SDL events into the game's input commands. The game has one pointer: the first press
// (mouse button, finger or the Space key) owns it until it ends, and every other press, move
// and release meanwhile is dropped, so a second finger or a click during a held Space cannot
// start a second touch that the UI never sees the end of. Key repeats are dropped too: holding
// Space is one long press.
//
// When the app goes to the background with a press held, the press ends first (at its last
// place), because the release will never arrive and a hold must always end.
class InputTranslator {
  public:
    // Mouse positions come in window points, touches as fractions of the window; both become
    // output pixels. Call again whenever the window changes size.
    void SetOutput(Vec2 pixelsPerPoint, int widthPx, int heightPx);

    // Appends what `event` means (often nothing) to `out`.
    void Translate(const SDL_Event& event, std::vector<InputCommand>& out);

    bool Pressed() const { return owner != Owner::None; }

  private:
    enum class Owner { None, Mouse, Finger, Key };
    void Press(Owner who, Vec2 at, std::vector<InputCommand>& out);
    void Release(Vec2 at, std::vector<InputCommand>& out);

    Vec2 pixelsPerPoint{1, 1};
    Vec2 outputSize{0, 0};
    Owner owner = Owner::None;
    SDL_FingerID finger = 0;
    Vec2 last;
};
