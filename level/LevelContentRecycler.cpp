#include "level/LevelContentRecycler.h"

#include "level/LevelSpawner.h"
#include "platform/pool/Pool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

void LevelContentRecycler::OnEnable() { waitTag.Restart(Wait()); }

Task LevelContentRecycler::Wait() {
    const LevelSpawner* spawner = LevelSpawner::i;
    const float cleanLine =
        spawner && spawner->spawnClean ? spawner->spawnClean->WorldPosition().y : 0;
    while (gameObject().WorldPosition().y > cleanLine) co_await WaitSeconds{0.05f};
    // Content going with an object destroyed this frame (destruction waits for the frame's
    // end) was not passed by the player.
    if (!gameObject().PendingDestroy()) Recycle();
}

void LevelContentRecycler::Recycle() {
    // Recycling switches the object off, which kills this task; it ends when this step returns.
    scene().pool().Recycle(gameObject());
    if (isObstacle) OnObstaclePass.Raise();
    if (isShootingStar) OnShootingStarPass.Raise();
}
