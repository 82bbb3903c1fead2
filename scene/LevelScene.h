#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataFault.h"

class Scene;
class GameObject;
class LevelInfo;
class LevelSpawner;
struct LevelData;

// What the level flow's builder hands back.
struct LevelSceneRefs {
    LevelSpawner* levelSpawner = nullptr;
    GameObject* playArea = nullptr;
    GameObject* templates = nullptr;                 // the inactive root of every template
    std::vector<std::shared_ptr<LevelInfo>> levels;  // in the level select's order
    std::optional<DataFault> fault;                  // why no level was built
};

// The level flow's part of the scene, laid out for the camera at the origin that shows
// y -5 .. 5 and x -2.8 .. 2.8: content spawns just above the top edge and is recycled just
// below the bottom one, so it appears and leaves out of sight; the player rides its path
// around the anchor in the lower half.
class LevelScene {
  public:
    static constexpr float spawnLineY = 6.5f;
    static constexpr float cleanLineY = -6.5f;
    static constexpr float playerAnchorY = -2.5f;

    // The play area, the lines, the spawner with the player and content templates, and one
    // LevelInfo per level file under `levelsFolder`. If any file is broken no level is
    // built and `fault` names the file, the field and the fault.
    static LevelSceneRefs Build(Scene& scene, const std::filesystem::path& levelsFolder,
                                const std::filesystem::path& artRoot);
    // The templates and the LevelInfo of one level whose data has been checked.
    static std::shared_ptr<LevelInfo> AddLevel(Scene& scene, GameObject& templates,
                                               const LevelData& level);
    // The scene's inactive "Templates" root, made when there is none yet.
    static GameObject& Templates(Scene& scene);
};
