#include "level/LevelContentSpawner.h"

#include <cctype>

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/tasks/Tasks.h"

namespace {
// Content names are compared without building lowercased copies: spawning happens in play,
// and the longer names would not fit a string's inline buffer.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); k++)
        if (std::tolower(static_cast<unsigned char>(a[k])) !=
            std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

bool StartsWith(std::string_view name, std::string_view prefix) {
    return name.size() >= prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}

// 1 to 5 for "star 1" .. "star 5", else 0.
int StarNumber(std::string_view name) {
    if (name.size() != 6 || !StartsWith(name, "star ")) return 0;
    const char digit = name[5];
    return digit >= '1' && digit <= '5' ? digit - '0' : 0;
}
}  // namespace

void LevelContentSpawner::OnEnable() {
    if (waitTag.empty()) waitTag = std::to_string(gameObject().InstanceId()) + "Wait";
    gameObject().ReserveChildren(1);  // the content it spawns, placed in the middle of play
    scene().tasks().Kill(waitTag);
    scene().tasks().Start(Wait(), waitTag);
}

void LevelContentSpawner::OnDisable() { scene().tasks().Kill(waitTag); }
void LevelContentSpawner::OnDestroy() { scene().tasks().Kill(waitTag); }

Task LevelContentSpawner::Wait() {
    const LevelSpawner* spawner = LevelSpawner::i;
    const float spawnLine =
        spawner && spawner->spawnStart ? spawner->spawnStart->WorldPosition().y : 0;
    while (gameObject().WorldPosition().y > spawnLine) co_await WaitSeconds{0.05f};
    SpawnContent();
}

int LevelContentSpawner::ChanceFor(std::string_view name, bool looping) const {
    if (SameName(name, "asteroid a") || SameName(name, "asteroid b") ||
        SameName(name, "asteroid c"))
        return looping ? asteroidLoopChance : asteroidChance;
    if (StartsWith(name, "moving asteroid "))
        return looping ? moveAsteroidLoopChance : moveAsteroidChance;
    if (SameName(name, "mine")) return looping ? mineLoopChance : mineChance;
    if (SameName(name, "shard")) return looping ? shardLoopChance : shardChance;
    if (SameName(name, "shooting star"))
        return looping ? shootingStarLoopChance : shootingStarChance;
    return 100;
}

GameObject* LevelContentSpawner::FindTemplate(std::string_view name) const {
    for (GameObject* content : LevelSpawner::i->levelContents)
        if (content && SameName(content->name, name)) return content;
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
    if (SameName(name, "asteroid")) {
        const int r = scene().random.Range(0, 100);
        name = r < 30 ? "asteroid a" : r < 60 ? "asteroid b" : "asteroid c";
    }
    GameObject* content = FindTemplate(name);
    if (!content) return;
    const int b = scene().random.Range(0, 100);
    if (b > ChanceFor(name, looping)) return;
    if (SameName(name, "shooting star")) OnShootingStarSpawned.Raise();
    scene().pool().Spawn(*content, &gameObject(), {0, 0, 0}, content->localRotation);
}
