#pragma once

#include <optional>

#include "platform/data/DataFault.h"

class Scene;
class GameObject;
class Screen;
class Label;
class GameStateManager;
class TimePauser;
class InputManager;
class LevelSelectUI;
class PowerUpPopup;
class EndUI;
class ShardCounterUI;
class ScreenKit;

// What the screens' builder hands back: the screens and the pieces others reach for.
struct ScreenRefs {
    Screen* background = nullptr;  // the menus' backdrop, below every screen
    Screen* privacyPolicy = nullptr;
    Screen* start = nullptr;
    Screen* levelSelect = nullptr;
    Screen* inGame = nullptr;
    Screen* end = nullptr;
    Screen* pause = nullptr;
    Screen* inputBlock = nullptr;  // the touch-swallowing overlay, above every screen
    InputManager* inputManager = nullptr;
    GameObject* inputReceiver = nullptr;
    Screen* shop = nullptr;  // the power-up shop, over the level select screen
    LevelSelectUI* levelSelectUI = nullptr;
    PowerUpPopup* powerUpPopup = nullptr;
    EndUI* endUI = nullptr;
    ShardCounterUI* shardCounter = nullptr;
    std::optional<DataFault> shopFault;  // why the shop's power-ups file was not used
    Label* score = nullptr;              // the in-game score
};

// Builds the game's screens under `ui` and the input manager under `managers`, with every
// button bound to what it does. The menus are in MenuScreens.cpp, the run's screens in
// RunScreens.cpp; the level select, end and shop screens have a file each.
class Screens {
  public:
    static ScreenRefs Build(Scene& scene, GameObject& ui, GameObject& managers,
                            GameStateManager& states, TimePauser& pauser);

  private:
    static void BuildPrivacyPolicy(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                   ScreenRefs& refs);
    static void BuildStart(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                           ScreenRefs& refs);
    static void BuildLevelSelect(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                 ScreenRefs& refs);
    static void BuildShop(ScreenKit& kit, GameObject& ui, ScreenRefs& refs);
    static void BuildShardCounter(ScreenKit& kit, GameObject& ui, ScreenRefs& refs);
    static void BuildInGame(ScreenKit& kit, GameObject& ui, TimePauser& pauser, ScreenRefs& refs);
    static void BuildEnd(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                         ScreenRefs& refs);
    static void BuildPause(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                           TimePauser& pauser, ScreenRefs& refs);
};
