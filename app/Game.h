#pragma once

#include <fstream>
#include <memory>

#include "app/CommandLine.h"
#include "platform/scene/Scene.h"
#include "scene/GameScene.h"

// The running game: the scene, its saved state and the frame loop.
class Game {
public:
    explicit Game(const CommandLine& options);
    ~Game();
    // Runs frames until the frame budget is spent or the player quits; returns the exit code.
    int Run();

private:
    CommandLine options;
    std::unique_ptr<Scene> scene;
    GameScene refs;
    std::ofstream trace;
};
