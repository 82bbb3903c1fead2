#pragma once

#include <string>
#include <string_view>

#include "level/ContentKind.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/tasks/TaskSlot.h"

class GameObject;

// A spawn point of a level: its kind says what belongs there (an asteroid, a mine, star 3 ...;
// its object bears the name the level file gives it). Once the scrolling level has carried it down
// to the spawn line it spawns that content from the pool, by chance. Each chance is compared with a
// draw of 0 .. 99 and lets the content through on draws up to and including it; the Loop chances
// apply once the run has reached the level's end.
class LevelContentSpawner : public Behaviour<LevelContentSpawner> {
  public:
    // Whether a spawn point of this kind may place that content: its own, one of the three
    // rocks for an asteroid, a shard for a star.
    static bool MayPlace(ContentKind point, ContentKind content);

    static inline Event<LevelContentSpawner> OnShootingStarSpawned{
        "LevelContentSpawner.OnShootingStarSpawned"};

    ContentKind kind = ContentKind::Asteroid;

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
    // The chance for a content; 100 (always) for content in no group, such as a star.
    int ChanceFor(ContentKind content, bool looping) const;
    // The level's template of that content, found by its name in any case.
    static GameObject* FindTemplate(ContentKind content);

    TaskSlot waitTag{this, TaskSlot::WhileEnabled};
};
