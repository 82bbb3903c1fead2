#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/ContentKind.h"
#include "level/LevelContentSpawner.h"
#include "level/LevelInfo.h"
#include "platform/data/DataFault.h"
#include "platform/math/Vec.h"

// What one level file holds, checked, before any object is built from it.
struct LevelData {
    struct Spawn {
        std::string name;  // the content it spawns, as written ("asteroid", "Star 2" ...)
        ContentKind kind = ContentKind::Asteroid;  // what the name stands for
        Vec2 position;                             // above the level object's bottom edge
        std::vector<std::pair<int LevelContentSpawner::*, int>> chances;  // the ones that differ
    };

    std::filesystem::path file;
    std::string name;
    std::string id;
    float playerMoveSpd = 0;
    Difficulty difficulty = Difficulty::Normal;
    int starUnlockReq = 0;
    int shardUnlockReq = 0;
    std::string bg;  // art path under assets/

    bool pathLoop = false;
    std::vector<Vec2> pathPoints;  // relative to the player anchor

    float scrollSpd = 1;
    std::vector<Spawn> spawns;
    Vec2 endPosition;    // the end trigger and the "Level End" marker
    std::string endArt;  // art path of the marker
};

struct LevelList {
    std::vector<LevelData> levels;   // in the level select's order; empty on a fault
    std::optional<DataFault> fault;  // the first fault found
    bool Ok() const { return !fault; }
    std::string Error() const { return fault ? fault->Message() : std::string(); }
};

// Reads the level files under assets/levels/: levels.json lists the level names in the
// level select's order, and each level lives in a file named after it ("Asteroid Drift" is
// asteroid_drift.json). Every file is checked in full; the first fault found stops the load,
// so the game never starts on half a level list.
class LevelLoader {
  public:
    // Paths relative to the player anchor stay within this band, so the player stays on
    // screen in the lower half of the field.
    static constexpr float pathHalfWidth = 2.4f;
    static constexpr float pathHalfHeight = 1.5f;

    // What the game can play; assets/levels/README.md lists the same bounds for designers.
    // Path lengths per second: below, the cat crawls for minutes; above, it crosses in a frame.
    static constexpr float minPlayerMoveSpd = 0.01f;
    static constexpr float maxPlayerMoveSpd = 5;
    // World units per second, before the endless mode and the booster add to it.
    static constexpr float minScrollSpd = 0.1f;
    static constexpr float maxScrollSpd = 10;
    // Spawn points and the end stay within the field's width (the view is 5.625 units wide).
    static constexpr float levelHalfWidth = 2.8f;
    // The end's height above the level's bottom: about ten minutes at the slowest scroll.
    static constexpr float maxLevelLength = 1000;
    // Each spawn point polls on its own; a few hundred make a dense level, thousands a stall.
    static constexpr size_t maxSpawns = 1000;
    static constexpr size_t maxPathPoints = 64;

    // `artRoot` is the folder the art paths are relative to (assets/).
    static LevelList LoadList(const std::filesystem::path& folder,
                              const std::filesystem::path& artRoot);
    // One level file; nothing when it is sound, else the fault.
    static std::optional<DataFault> LoadLevel(const std::filesystem::path& file,
                                              const std::filesystem::path& artRoot, LevelData& out);
    // The same for a file's text already in memory; `file` names it in the fault.
    static std::optional<DataFault> ParseLevel(std::string_view text,
                                               const std::filesystem::path& file,
                                               const std::filesystem::path& artRoot,
                                               LevelData& out);
    static std::string FileNameFor(std::string_view levelName);
    // The spawner setting a chance key names ("mineChance"), or null for an unknown key.
    static int LevelContentSpawner::*ChanceSetting(std::string_view key);
};
