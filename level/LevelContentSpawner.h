#pragma once

#include <string>
#include <string_view>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class GameObject;

// A spawn point of a level: its object's name says what belongs there ("asteroid", "mine",
// "star 3" ...). Once the scrolling level has carried it down to the spawn line it spawns
// that content from the pool, by chance. Each chance is compared with a draw of 0 .. 99 and
// lets the content through on draws up to and including it; the Loop chances apply once the
// run has reached the level's end.
class LevelContentSpawner : public Behaviour<LevelContentSpawner> {
  public:
    // Whether a spawn point of this name may place that content: its own, one of the three
    // rocks for "asteroid", a shard for a star.
    static bool MayPlace(std::string_view pointName, std::string_view contentName);

    static inline Event<LevelContentSpawner> OnShootingStarSpawned{
        "LevelContentSpawner.OnShootingStarSpawned"};

    int asteroidChance = 70;
    int asteroidLoopChance = 75;
    int moveAsteroidChance = 65;
    int moveAsteroidLoopChance = 70;
    int mineChance = 55;
    int mineLoopChance = 75;
    int shardChance = 50;
    int shardLoopChance = 60;
    int shootingStarChance = 65;
    int shootingStarLoopChance = 85;

    void SpawnContent();

  protected:
    void OnEnable() override;

  private:
    Task Wait();
    // The chance for a content name; 100 (always) for names in no group, such as a star.
    int ChanceFor(std::string_view contentName, bool looping) const;
    GameObject* FindTemplate(std::string_view contentName) const;

    TaskSlot waitTag{this, TaskSlot::WhileEnabled};
};
