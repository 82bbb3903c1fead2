#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DataFault.h"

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
class PowerUpPopup;
class EndUI;
class SoundManager;
class APICaller;
class DailyRewardsPopup;
class RatePopup;
class OptionsUI;
class PauseUI;
class LocalVideoAds;
class LocalGameServices;
class ServiceListScreen;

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
    Screen* background = nullptr;   // the menus' backdrop
    Screen* inputBlock = nullptr;   // the overlay above every screen
    Screen* dailyReward = nullptr;  // the main menu's popups
    Screen* rate = nullptr;
    Screen* options = nullptr;
    InputManager* inputManager = nullptr;
    GameObject* inputReceiver = nullptr;  // the in-game touch surface
    LevelSelectUI* levelSelectUI = nullptr;
    Screen* shop = nullptr;  // the power-up shop's box
    PowerUpPopup* powerUpPopup = nullptr;
    EndUI* endUI = nullptr;
    LevelSpawner* levelSpawner = nullptr;
    PlayerLives* playerLives = nullptr;
    InGameScore* inGameScore = nullptr;  // on the in-game score label
    SoundManager* soundManager = nullptr;
    APICaller* apiCaller = nullptr;
    DailyRewardsPopup* dailyRewardsPopup = nullptr;
    RatePopup* ratePopup = nullptr;
    OptionsUI* optionsUI = nullptr;
    PauseUI* pauseUI = nullptr;
    LocalVideoAds* videoAds = nullptr;
    LocalGameServices* gameServices = nullptr;
    ServiceListScreen* achievementsScreen = nullptr;
    ServiceListScreen* leaderboardsScreen = nullptr;
    std::vector<std::shared_ptr<LevelInfo>> levels;  // the level select's list, in its order
    // Every data file that failed its checks. The app does not start the scene when there is
    // one: it prints each fault on stderr, shows them in the window and quits with
    // DataFault::launchFailureStatus. A loader plugs in by appending its DataFault here from
    // Build (JsonFile gives the file, size and number checks); it never stops the game itself.
    std::vector<DataFault> dataFaults;

    // Builds everything under `scene`; the caller then calls scene.Start().
    static GameScene Build(Scene& scene);
};
