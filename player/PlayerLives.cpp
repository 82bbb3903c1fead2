/*
 * Refills the lives at start and revive, takes one for each reported hit and announces the result.
 */
#include "player/PlayerLives.h"

#include <algorithm>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/BombExplosion.h"
#include "player/CollideDamager.h"

void PlayerLives::OnCreate() {
    Subscribe(GameStateManager::OnGameStart, &PlayerLives::Initialize);
    Subscribe(GameStateManager::OnGameRevive, &PlayerLives::Initialize);
    Subscribe(CollideDamager::OnPlayerHit, &PlayerLives::DepleteLife);
    Subscribe(BombExplosion::OnExplode, &PlayerLives::DepleteLife);
}

void PlayerLives::Initialize() {
    // Life support pays for one extra life; the first hit clamps back to `lives`.
    curLives = lives + (scene().store().HasKey(SaveKeys::PowerUp(SaveKeys::LifeSupport)) ? 1 : 0);
}

void PlayerLives::DepleteLife() { SetLife(-1); }

// The value is added, not assigned: with lives at 3, a hit takes 4 to 3 and 3 to 2.
void PlayerLives::SetLife(int value) {
    curLives = std::clamp(curLives + value, 0, lives);
    // Raised after the count has changed, so listeners calling CurLives() see the new one.
    OnLoseLife.Raise();
    if (curLives <= 0)
        OnZeroLives.Raise();
    else if (curLives == 1)
        OnLastLife.Raise();
}
