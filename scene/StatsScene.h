#pragma once

#include <filesystem>
#include <string>

class Scene;
class GameObject;
class StatisticsManager;

struct StatsSceneRefs {
    StatisticsManager* statisticsManager = nullptr;
    std::string error;  // why the achievement file was not used; empty when all went well
};

// The statistics part of the scene: the manager, holding the achievements of the designers'
// file. A broken file is reported once on the log and leaves the manager without
// achievements: play and the counters go on, and nothing half-read is ever announced.
class StatsScene {
  public:
    static StatsSceneRefs Build(Scene& scene, GameObject& parent,
                                const std::filesystem::path& achievementsFile);
};
