#pragma once

class Scene;
class GameObject;
class Screen;
class Label;
class GameStateManager;
class TimePauser;
class InputManager;
class LevelSelectUI;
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
    LevelSelectUI* levelSelectUI = nullptr;
    Label* levelName = nullptr;
    Label* levelNumber = nullptr;
    Label* score = nullptr;     // the in-game score
    Label* endScore = nullptr;  // the run's score on the end screen
};

// Builds the game's screens under `ui` and the input manager under `managers`, with every
// button bound to what it does. The menus are in MenuScreens.cpp, the run's screens in
// RunScreens.cpp.
class Screens {
  public:
    static ScreenRefs Build(Scene& scene, GameObject& ui, GameObject& managers,
                            GameStateManager& states, TimePauser& pauser);

    // Shows the shown level's number and name, or a dash while there are no levels.
    static void ShowLevel(const LevelSelectUI& levelSelect, Label& number, Label& name);

  private:
    static void BuildPrivacyPolicy(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                   ScreenRefs& refs);
    static void BuildStart(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                           ScreenRefs& refs);
    static void BuildLevelSelect(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                                 ScreenRefs& refs);
    static void BuildInGame(ScreenKit& kit, GameObject& ui, TimePauser& pauser, ScreenRefs& refs);
    static void BuildEnd(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                         ScreenRefs& refs);
    static void BuildPause(ScreenKit& kit, GameObject& ui, GameStateManager& states,
                           TimePauser& pauser, ScreenRefs& refs);
};
