#pragma once

class Scene;
class GameStateManager;
class TimePauser;
class Screen;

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

    // Builds everything under `scene`; the caller then calls scene.Start().
    static GameScene Build(Scene& scene);
};
