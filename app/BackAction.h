#pragma once

#include "scene/GameScene.h"

class Scene;

// What the back key (Escape, a phone's back button) and leaving the app do, as a phone game
// behaves: back pauses a run and resumes a paused one, closes the power-up shop, backs out of level
// select and the end screen to the main menu, and does nothing on the main menu (there is no "quit"
// in a phone game). Leaving the app pauses a run that is going, so that the player comes back to a
// paused game, never to a lost life.
class BackAction {
  public:
    enum class Outcome { Nothing, Pause, Resume, MainMenu, CloseShop };

    BackAction(Scene& scene, const GameScene& refs) : scene(scene), refs(refs) {}

    Outcome Decide() const;
    // Does what Decide() says and returns it.
    Outcome Press();
    // Pauses a run that is going; true when it did.
    bool LeaveApp();

  private:
    bool InRun() const;  // the in-game screen is up and no end screen covers it

    Scene& scene;
    GameScene refs;
};
