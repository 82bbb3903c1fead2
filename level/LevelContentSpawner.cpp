/*
 * Waits for its spawn point to reach the spawn line, then settles what to place there and spawns
 * it once. SpawnContent first turns the point's kind into a concrete content, then finds the
 * template, then draws against the chance. That order matters, because template and chance both
 * belong to the resolved content and not to the point's own kind.
 */
#include "level/LevelContentSpawner.h"

#include "core/SaveKeys.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/NoCase.h"

void LevelContentSpawner::OnEnable() {
    gameObject().ReserveChildren(1);  // the content it spawns, placed in the middle of play
    waitTag.Restart(Wait());
}

Task LevelContentSpawner::Wait() {
    const LevelSpawner* spawner = LevelSpawner::i;
    // Falls back to height 0 when there is no spawner or no start marker. The line is read once,
    // so moving the marker later does not affect a point already waiting.
    const float spawnLine =
        spawner && spawner->spawnStart ? spawner->spawnStart->WorldPosition().y : 0;
    while (gameObject().WorldPosition().y > spawnLine) co_await WaitSeconds{0.05f};
    SpawnContent();
}

bool LevelContentSpawner::MayPlace(ContentKind point, ContentKind content) {
    if (point == content) return true;
    if (point == ContentKind::Asteroid) return ContentKinds::IsRock(content);
    return ContentKinds::StarNumber(point) && content == ContentKind::Shard;
}

// Expects a resolved content: a plain Asteroid is in no group here and would get 100.
int LevelContentSpawner::ChanceFor(ContentKind content, bool looping) const {
    if (ContentKinds::IsRock(content)) return looping ? asteroidLoopChance : asteroidChance;
    if (ContentKinds::IsMovingAsteroid(content))
        return looping ? moveAsteroidLoopChance : moveAsteroidChance;
    if (content == ContentKind::Mine) return looping ? mineLoopChance : mineChance;
    if (content == ContentKind::Shard) return looping ? shardLoopChance : shardChance;
    if (content == ContentKind::ShootingStar)
        return looping ? shootingStarLoopChance : shootingStarChance;
    return 100;
}

GameObject* LevelContentSpawner::FindTemplate(ContentKind content) {
    // Uses the spawner without a null check, so callers must have checked LevelSpawner::i, as
    // SpawnContent does.
    for (GameObject* found : LevelSpawner::i->levelContents)
        if (found && NoCase::Equal(found->name, ContentKinds::Name(content))) return found;
    return nullptr;
}

void LevelContentSpawner::SpawnContent() {
    const LevelSpawner* spawner = LevelSpawner::i;
    // A spawn point already on its way out with its level (destruction waits for the end of
    // the frame) has nothing left to spawn into.
    if (!spawner || gameObject().PendingDestroy()) return;
    ContentKind content = kind;
    const bool looping = spawner->firstLevelComplete;

    if (const int star = ContentKinds::StarNumber(content)) {
        std::string_view level;
        if (spawner->curLevelInfo) level = spawner->curLevelInfo->name;
        // A star whose save key exists, or any star once the level loops, becomes a shard. It then
        // faces the shard chance, 50 or 60 by default, instead of a star's certain 100.
        if (looping || scene().store().HasKey(SaveKeys::LevelStar(level, star)))
            content = ContentKind::Shard;
    }
    if (content == ContentKind::Asteroid) {
        const int r = scene().random.Range(0, 100);
        // Draws 0 to 29 give rock A, 30 to 59 rock B and 60 to 99 rock C, so C is the likeliest at
        // 40 in 100.
        content = r < 30   ? ContentKind::AsteroidA
                  : r < 60 ? ContentKind::AsteroidB
                           : ContentKind::AsteroidC;
    }
    GameObject* found = FindTemplate(content);
    if (!found) return;
    const int b = scene().random.Range(0, 100);
    // The test is inclusive: a mine chance of 55 passes draws 0 to 55, which is 56 of 100.
    if (b > ChanceFor(content, looping)) return;
    if (content == ContentKind::ShootingStar) OnShootingStarSpawned.Raise();
    // The content becomes a child of this point at offset zero, so it moves with the level, and it
    // takes its template's rotation.
    scene().pool().Spawn(*found, &gameObject(), {0, 0, 0}, found->localRotation);
}
