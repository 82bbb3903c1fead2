#pragma once

#include <optional>

#include "core/GameStateManager.h"
#include "scene/GameScene.h"

class Scene;

// What the back key (Escape, a phone's back button) and leaving the app do, as a phone game
// behaves: back pauses a run and resumes a paused one (from the question whether to leave, it
// goes back to the pause page), closes the power-up shop, backs out of level select and the end
// screen to the main menu, closes the menu's popups (not the daily reward while it waits to be
// claimed: claiming is its only way out), and on the bare main menu quits the game, its saved
// state written first. Leaving the app pauses a run that is going, so that the player comes back
// to a paused game, never to a lost life. Above all that, back closes what the services show:
// the video card (the video is skipped) and the achievements and leaderboards screens.
class BackAction {
  public:
    enum class Outcome {
        Nothing,
        Pause,
        Resume,
        PausePage,
        MainMenu,
        CloseShop,
        ClosePopup,
        Quit,
        CloseServices
    };

    BackAction(Scene& scene, const GameScene& refs) : scene(scene), refs(refs) {}

    Outcome Decide() const;
    // Does what Decide() says and returns it; for Quit it only writes the saved state, and
    // the caller ends the game.
    Outcome Press();
    // Pauses a run that is going; true when it did.
    bool LeaveApp();

  private:
    void ClosePopups();
    std::optional<Menu> CurrentMenu() const;
    bool ServicesUp() const;

    Scene& scene;
    GameScene refs;
};
