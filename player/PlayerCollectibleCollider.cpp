#include "player/PlayerCollectibleCollider.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/physics/CircleCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"

void PlayerCollectibleCollider::OnCreate() {
    Subscribe(GameStateManager::OnGameStart, &PlayerCollectibleCollider::UpdateSize);
    Subscribe(GameStateManager::OnGameRevive, &PlayerCollectibleCollider::UpdateSize);
}

void PlayerCollectibleCollider::OnEnable() {
    // The player is spawned inside the OnGameStart raise, which does not reach it: the size
    // for the run's first frame is set here.
    col = gameObject().GetComponent<CircleCollider>();
    UpdateSize();
}

void PlayerCollectibleCollider::OnDisable() { Close(); }
void PlayerCollectibleCollider::OnDestroy() { Close(); }

void PlayerCollectibleCollider::Close() {
    Unsubscribe(GameStateManager::OnGameStart, &PlayerCollectibleCollider::UpdateSize);
    Unsubscribe(GameStateManager::OnGameRevive, &PlayerCollectibleCollider::UpdateSize);
}

void PlayerCollectibleCollider::UpdateSize() {
    if (!col) return;
    const bool magnetic = scene().store().HasKey(SaveKeys::PowerUp(SaveKeys::MagneticField));
    col->radius = magnetic ? powerUpSize : normalSize;
}
