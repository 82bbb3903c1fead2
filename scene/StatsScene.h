#pragma once

#include <filesystem>
#include <optional>

#include "platform/data/DataFault.h"

class Scene;
class GameObject;
class StatisticsManager;

struct StatsSceneRefs {
    StatisticsManager* statisticsManager = nullptr;
    std::optional<DataFault> fault;  // why the achievement file was not used
};

// The statistics part of the scene: the manager, holding the achievements of the designers'
// file. A broken file leaves the manager without achievements, so nothing half-read is ever
// announced, and its fault stops the game at launch (the app reports it).
class StatsScene {
  public:
    static StatsSceneRefs Build(Scene& scene, GameObject& parent,
                                const std::filesystem::path& achievementsFile);
};
