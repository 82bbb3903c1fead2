#pragma once

#include <cstdint>
#include <string>

class GameObject;
class Sprite;

enum class Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2 };

// The data of one level, read from its file under assets/levels/. `name` (not `id`) is the
// level's name on screen and the start of every per-level saved key.
class LevelInfo {
  public:
    std::string name;
    std::string id;                    // online leaderboard identifier
    GameObject* playerPath = nullptr;  // path template the player rides
    float playerMoveSpd = 0.1f;
    GameObject* level = nullptr;  // level object template
    Difficulty difficulty = Difficulty::Normal;
    int starUnlockReq = 0;
    int shardUnlockReq = 0;
    const Sprite* bg = nullptr;
};

std::string TraceText(const LevelInfo* level);
