#pragma once

#include <cstdint>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class Screen;

// The screen the game switches to; payload of OnSwitchMenu.
enum class Menu : int32_t { PrivacyPolicy = 0, Start = 1, InGame = 2, End = 3, LevelSelect = 4 };
std::string TraceText(Menu menu);

// Decides which screen is shown and announces the life of a run. Every transition first
// raises OnSwitchMenu, then shows and hides its screens, then raises its run event.
// It keeps no current menu: the state is whatever the last transition showed.
class GameStateManager : public Behaviour<GameStateManager> {
  public:
    Screen* privacyPolicy = nullptr;
    Screen* start = nullptr;
    Screen* inGame = nullptr;
    Screen* pause = nullptr;
    Screen* end = nullptr;
    Screen* levelSelect = nullptr;

    static inline Event<GameStateManager> OnGameStart{"GameStateManager.OnGameStart"};
    static inline Event<GameStateManager> OnGameExit{"GameStateManager.OnGameExit"};
    static inline Event<GameStateManager> OnGameEnd{"GameStateManager.OnGameEnd"};
    static inline Event<GameStateManager> OnGameRevive{"GameStateManager.OnGameRevive"};
    static inline Event<GameStateManager, Menu> OnSwitchMenu{"GameStateManager.OnSwitchMenu"};

    void AcceptPrivacyPolicy();
    void MainMenu();
    void InGame();
    void EndGame();
    void Revive();
    void LevelSelect();

  protected:
    void OnStart() override;

  private:
    void PrivacyPolicy();
    void ShowPause();
    void HidePause();
};
