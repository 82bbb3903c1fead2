#pragma once

#include <optional>
#include <string>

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
struct Spot;
class APICaller;
class DailyRewardsPopup;
class RatePopup;
class OptionsUI;
class PauseUI;
struct LinkConfig;

// What the screens' builder hands back: the screens and the pieces others reach for.
struct ScreenRefs {
    Screen* background = nullptr;  // the menus' backdrop, below every screen
    Screen* privacyPolicy = nullptr;
    Screen* start = nullptr;
    Screen* levelSelect = nullptr;
    Screen* inGame = nullptr;
    Screen* end = nullptr;
    Screen* pause = nullptr;
    Screen* dailyReward = nullptr;  // the main menu's popups
    Screen* rate = nullptr;
    Screen* options = nullptr;
    Screen* inputBlock = nullptr;  // the touch-swallowing overlay, above every screen
    InputManager* inputManager = nullptr;
    GameObject* inputReceiver = nullptr;
    Screen* shop = nullptr;  // the power-up shop, over the level select screen
    LevelSelectUI* levelSelectUI = nullptr;
    PowerUpPopup* powerUpPopup = nullptr;
    EndUI* endUI = nullptr;
    ShardCounterUI* shardCounter = nullptr;
    APICaller* apiCaller = nullptr;
    DailyRewardsPopup* dailyRewardsPopup = nullptr;
    RatePopup* ratePopup = nullptr;
    OptionsUI* optionsUI = nullptr;
    PauseUI* pauseUI = nullptr;
    std::optional<DataFault> shopFault;  // why the shop's power-ups file was not used
    Label* score = nullptr;              // the in-game score
};

// Builds the game's screens under `ui` and the input manager under `managers`, with every
// button bound to what it does. The menus are in MenuScreens.cpp, their popups in
// PopupScreens.cpp, the run's screens in RunScreens.cpp; the level select, end and shop
// screens have a file each. `links` names the addresses that the privacy and rate buttons open.
class Screens {
  public:
    static ScreenRefs Build(Scene& scene, GameObject& ui, GameObject& managers,
                            GameStateManager& states, TimePauser& pauser, const LinkConfig& links);

  private:
    // A row of the held power-ups' icons, from its left edge, the shop's power-ups in its order.
    static void MakeHeldPowerUps(ScreenKit& kit, GameObject& parent, const std::string& name,
                                 const Spot& spot, const ScreenRefs& refs);
    static void MakeShardVideoButton(ScreenKit& kit, GameObject& parent, const std::string& name,
                                     APICaller& services);
    static void BuildPrivacyPolicy(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                   ScreenRefs& refs, const LinkConfig& links);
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
