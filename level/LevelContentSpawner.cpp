#include "level/LevelContentSpawner.h"

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/NoCase.h"

namespace {
// 1 to 5 for "star 1" .. "star 5", else 0.
int StarNumber(std::string_view name) {
    if (name.size() != 6 || !NoCase::StartsWith(name, "star ")) return 0;
    const char digit = name[5];
    return digit >= '1' && digit <= '5' ? digit - '0' : 0;
}

// One of the three rocks an "asteroid" point picks from.
bool IsRock(std::string_view name) {
    return NoCase::Equal(name, "asteroid a") || NoCase::Equal(name, "asteroid b") ||
           NoCase::Equal(name, "asteroid c");
}
}  // namespace

void LevelContentSpawner::OnEnable() {
    gameObject().ReserveChildren(1);  // the content it spawns, placed in the middle of play
    waitTag.Restart(Wait());
}

Task LevelContentSpawner::Wait() {
    const LevelSpawner* spawner = LevelSpawner::i;
    const float spawnLine =
        spawner && spawner->spawnStart ? spawner->spawnStart->WorldPosition().y : 0;
    while (gameObject().WorldPosition().y > spawnLine) co_await WaitSeconds{0.05f};
    SpawnContent();
}

bool LevelContentSpawner::MayPlace(std::string_view pointName, std::string_view contentName) {
    if (NoCase::Equal(pointName, contentName)) return true;
    if (NoCase::Equal(pointName, "asteroid")) return IsRock(contentName);
    return StarNumber(pointName) && NoCase::Equal(contentName, "shard");
}

int LevelContentSpawner::ChanceFor(std::string_view name, bool looping) const {
    if (IsRock(name)) return looping ? asteroidLoopChance : asteroidChance;
    if (NoCase::StartsWith(name, "moving asteroid "))
        return looping ? moveAsteroidLoopChance : moveAsteroidChance;
    if (NoCase::Equal(name, "mine")) return looping ? mineLoopChance : mineChance;
    if (NoCase::Equal(name, "shard")) return looping ? shardLoopChance : shardChance;
    if (NoCase::Equal(name, "shooting star"))
        return looping ? shootingStarLoopChance : shootingStarChance;
    return 100;
}

GameObject* LevelContentSpawner::FindTemplate(std::string_view name) const {
    for (GameObject* content : LevelSpawner::i->levelContents)
        if (content && NoCase::Equal(content->name, name)) return content;
    return nullptr;
}

void LevelContentSpawner::SpawnContent() {
    const LevelSpawner* spawner = LevelSpawner::i;
    // A spawn point already on its way out with its level (destruction waits for the end of
    // the frame) has nothing left to spawn into.
    if (!spawner || gameObject().PendingDestroy()) return;
    std::string_view name = gameObject().name;
    const bool looping = spawner->firstLevelComplete;

    if (const int star = StarNumber(name)) {
        std::string_view level;
        if (spawner->curLevelInfo) level = spawner->curLevelInfo->name;
        if (looping || scene().store().HasKey(SaveKeys::LevelStar(level, star))) name = "shard";
    }
    if (NoCase::Equal(name, "asteroid")) {
        const int r = scene().random.Range(0, 100);
        name = r < 30 ? "asteroid a" : r < 60 ? "asteroid b" : "asteroid c";
    }
    GameObject* content = FindTemplate(name);
    if (!content) return;
    const int b = scene().random.Range(0, 100);
    if (b > ChanceFor(name, looping)) return;
    if (NoCase::Equal(name, "shooting star")) OnShootingStarSpawned.Raise();
    scene().pool().Spawn(*content, &gameObject(), {0, 0, 0}, content->localRotation);
}
