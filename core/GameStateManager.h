#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class Screen;

// The screen the game switches to; payload of OnSwitchMenu.
enum class Menu : int32_t { PrivacyPolicy = 0, Start = 1, InGame = 2, End = 3, LevelSelect = 4 };
std::string TraceText(Menu menu);

// Decides which screen is shown and announces the life of a run. Every transition first
// raises OnSwitchMenu, then makes its menu the current one, showing that menu's screen and
// hiding the other menus' screens, then raises its run event. The pause screen is no menu:
// it comes and goes with the pause, over whatever menu is current.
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
    // None before the first transition, which the scene's first start makes.
    std::optional<Menu> Current() const { return current; }

  protected:
    void OnStart() override;

  private:
    void PrivacyPolicy();
    void ShowPause();
    void HidePause();
    void SwitchTo(Menu menu);

    std::optional<Menu> current;
};
