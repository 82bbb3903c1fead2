#pragma once

#include <memory>
#include <string>
#include <vector>

class Scene;
class GameStateManager;
class TimePauser;
class Screen;
class GameObject;
class InputManager;
class LevelSelectUI;
class LevelInfo;
class LevelSpawner;
class PlayerLives;
class InGameScore;

// The objects of the one scene the game runs, built in code. Handy references to the pieces
// that the app, the tests and the benchmarks reach for.
struct GameScene {
    GameStateManager* gameStateManager = nullptr;
    TimePauser* timePauser = nullptr;
    Screen* privacyPolicy = nullptr;
    Screen* start = nullptr;
    Screen* inGame = nullptr;
    Screen* pause = nullptr;
    Screen* end = nullptr;
    Screen* levelSelect = nullptr;
    Screen* background = nullptr;  // the menus' backdrop
    Screen* inputBlock = nullptr;  // the overlay above every screen
    InputManager* inputManager = nullptr;
    GameObject* inputReceiver = nullptr;  // the in-game touch surface
    LevelSelectUI* levelSelectUI = nullptr;
    LevelSpawner* levelSpawner = nullptr;
    PlayerLives* playerLives = nullptr;
    InGameScore* inGameScore = nullptr;              // on the in-game score label
    std::vector<std::shared_ptr<LevelInfo>> levels;  // the level select's list, in its order
    // Why the level files could not be loaded (then `levels` is empty); the app prints it and
    // stops rather than start on half a level list.
    std::string levelError;

    // Builds everything under `scene`; the caller then calls scene.Start().
    static GameScene Build(Scene& scene);
};
