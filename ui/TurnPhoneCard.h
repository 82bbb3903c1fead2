#pragma once

class Scene;
class GameObject;
class Screen;

// The card a phone held sideways shows over the paused game: the game is laid out upright
// only. Made the first time it is needed (a browser on a touch screen turned to landscape), so
// a launch that never needs it has the scene it always had.
class TurnPhoneCard {
  public:
    static constexpr int sortOrder = 1000;  // over every screen, the popups' dims included

    static Screen& Build(Scene& scene, GameObject& ui);
};
