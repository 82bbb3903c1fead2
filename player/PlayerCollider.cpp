/*
 * Switches the body's collider on and off as run events arrive. Hide, TemporaryHide and DelayShow
 * first stop both delay tasks, so the latest of them decides when the collider comes back.
 */
#include "player/PlayerCollider.h"

#include "core/GameStateManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "player/PlayerLives.h"

void PlayerCollider::OnEnable() {
    col = gameObject().GetComponent<Collider>();
    Subscribe(GameStateManager::OnGameStart, &PlayerCollider::Show);
    Subscribe(GameStateManager::OnGameEnd, &PlayerCollider::Hide);
    Subscribe(GameStateManager::OnGameExit, &PlayerCollider::Hide);
    Subscribe(GameStateManager::OnGameRevive, &PlayerCollider::DelayShow);
    Subscribe(PlayerLives::OnLoseLife, &PlayerCollider::TemporaryHide);
}

void PlayerCollider::OnDisable() { Close(); }
void PlayerCollider::OnDestroy() { Close(); }

// Must mirror the list in OnEnable: an entry missing here would keep its handler subscribed while
// the player is disabled.
void PlayerCollider::Close() {
    Unsubscribe(GameStateManager::OnGameStart, &PlayerCollider::Show);
    Unsubscribe(GameStateManager::OnGameEnd, &PlayerCollider::Hide);
    Unsubscribe(GameStateManager::OnGameExit, &PlayerCollider::Hide);
    Unsubscribe(GameStateManager::OnGameRevive, &PlayerCollider::DelayShow);
    Unsubscribe(PlayerLives::OnLoseLife, &PlayerCollider::TemporaryHide);
}

void PlayerCollider::Show() { SetColliderOn(true); }

void PlayerCollider::Hide() {
    // A pending show must not bring the body back after the run has ended.
    StopTasks();
    SetColliderOn(false);
}

void PlayerCollider::TemporaryHide() {
    // A further lost life starts the wait afresh: with lives lost at 0 s and 1 s, the collider
    // returns at 2.5 s.
    StopTasks();
    temporaryHideTag.Add(TemporaryHideTask());
}

void PlayerCollider::DelayShow() {
    StopTasks();
    delayShowTag.Add(DelayShowTask());
}

void PlayerCollider::StopTasks() {
    delayShowTag.Stop();
    temporaryHideTag.Stop();
}

void PlayerCollider::SetColliderOn(bool on) {
    if (col) col->SetEnabled(on);
}

Task PlayerCollider::TemporaryHideTask() {
    SetColliderOn(false);
    co_await WaitSeconds{delayTime};
    SetColliderOn(true);
}

// Only switches on: during the wait the collider is off because Hide left it so at the run's end.
Task PlayerCollider::DelayShowTask() {
    co_await WaitSeconds{delayTime};
    SetColliderOn(true);
}
