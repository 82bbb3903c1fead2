#pragma once

#include <string>

#include "platform/math/Vec.h"
#include "platform/replay/Replay.h"

class GameObject;
class Scene;
class UiSystem;

// What a spectator run shows over the watched game: a banner saying so, the way out, and a
// marker wherever the watched player touches the screen (held for a hold, lingering a moment
// after a tap so that a quick one is seen too). None of it takes a touch: the watched run's
// own taps pass through to the game below as they did when it was played, and the viewer's
// taps are read against the way out by the spectator, never given to the game.
class WatchOverlay {
  public:
    static constexpr int sortOrder = 900;  // over the game's screens, under the turn card
    static constexpr int tapSteps = 18;    // how long a tap's marker stays (0.3 s at 60/s)
    static constexpr float markerSize = 150;

    WatchOverlay(Scene& scene, GameObject& ui);

    // The watched player's pointer input, as the game is given it (reference pixels).
    void Touch(Replay::Input::Kind kind, Vec2 reference, const UiSystem& ui);
    void AfterStep();
    // Whether a viewer's touch at `reference` is on the way out.
    bool LeaveAt(Vec2 reference, const UiSystem& ui) const;

    GameObject& Marker() const { return *marker; }
    GameObject& LeaveButton() const { return *leave; }

  private:
    GameObject* marker = nullptr;
    GameObject* leave = nullptr;
    bool held = false;
    int lingerSteps = 0;
};
