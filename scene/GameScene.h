#pragma once

#include <vector>

#include "platform/data/DataFault.h"
#include "scene/LevelScene.h"
#include "scene/Screens.h"
#include "scene/ServicesScene.h"
#include "scene/StatsScene.h"

class Scene;
class GameStateManager;
class TimePauser;
class PlayerLives;
class InGameScore;
class SoundManager;
class APICaller;

// The objects of the one scene the game runs, built in code. Handy references to the pieces
// that the app, the tests and the benchmarks reach for.
struct GameScene {
    GameStateManager* gameStateManager = nullptr;
    TimePauser* timePauser = nullptr;
    PlayerLives* playerLives = nullptr;
    SoundManager* soundManager = nullptr;
    APICaller* apiCaller = nullptr;
    InGameScore* inGameScore = nullptr;  // on the in-game score label
    // What each part's builder handed back, as it handed it.
    StatsSceneRefs stats;
    ScreenRefs screens;
    LevelSceneRefs level;  // `level.levels` is the level select's list, in its order
    ServicesSceneRefs services;
    std::string onlineServer;  // the configuration's; empty: no online service
    // Every data file that failed its checks. The app does not start the scene when there is
    // one: it prints each fault on stderr, shows them in the window and quits with
    // DataFault::launchFailureStatus. A loader plugs in by appending its DataFault here from
    // Build (JsonFile gives the file, size and number checks); it never stops the game itself.
    std::vector<DataFault> dataFaults;

    // Builds everything under `scene`; the caller then calls scene.Start().
    static GameScene Build(Scene& scene);
};
