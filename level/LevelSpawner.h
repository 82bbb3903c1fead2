#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class GameObject;
class LevelInfo;
class PathNav;

// Keeps the level picked in the level select screen and, when a run starts, places its
// path, the player on it and the level object in the play area. Each time the player
// reaches the level's end a new, faster copy of the level object follows after a pause.
// The one instance is reachable as LevelSpawner::i from its creation on.
class LevelSpawner : public Behaviour<LevelSpawner> {
  public:
    static inline LevelSpawner* i = nullptr;

    GameObject* spawnStart = nullptr;         // content spawns once it scrolls down to this y
    GameObject* spawnClean = nullptr;         // content is recycled once it scrolls down to this y
    GameObject* playerAnchorPoint = nullptr;  // where the path and the player are placed
    GameObject* playArea = nullptr;           // parent of the path, the player and the levels
    GameObject* curPlayer = nullptr;          // the player template
    float scrollSpdAdd = 0.65f;               // scroll-speed step per repetition of the level
    int scrollSpdAddTimes = 4;                // cap of the repetition counter
    float powerUpScrollSpdAdd = 1;            // added to every placed level while boosted
    std::vector<GameObject*> levelContents;   // content templates, named after their kind

    LevelInfo* curLevelInfo = nullptr;
    GameObject* curLevelPlayerPath = nullptr;
    GameObject* curLevelObject = nullptr;
    GameObject* curLevelCopy = nullptr;  // the copy of the level object placed last
    PathNav* curPlayerNav = nullptr;     // the navigator of the player placed last
    bool firstLevelComplete = false;  // the run has reached the level's end at least once

    int CurScrollSpdAddTimes() const { return curScrollSpdAddTimes; }

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void GetLevelInfo(LevelInfo* levelInfo);
    void StartingSpawn();
    void StopSpawn();
    void DelaySpawnLevel();
    Task DelaySpawnLevelTask();
    GameObject& SpawnLevelObject();
    void WarmContentPool();
    bool Boosted() const;

    int curScrollSpdAddTimes = 0;
    TaskSlot delaySpawnLevelTag{this, TaskSlot::WhileAlive};
};
