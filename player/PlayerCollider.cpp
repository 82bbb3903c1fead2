#include "player/PlayerCollider.h"

#include "core/GameStateManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"
#include "player/PlayerLives.h"

void PlayerCollider::OnEnable() {
    if (delayShowTag.empty()) {
        const std::string id = std::to_string(gameObject().InstanceId());
        delayShowTag = id + "DelayShow";
        temporaryHideTag = id + "TemporaryHide";
    }
    col = gameObject().GetComponent<Collider>();
    Subscribe(GameStateManager::OnGameStart, &PlayerCollider::Show);
    Subscribe(GameStateManager::OnGameEnd, &PlayerCollider::Hide);
    Subscribe(GameStateManager::OnGameExit, &PlayerCollider::Hide);
    Subscribe(GameStateManager::OnGameRevive, &PlayerCollider::DelayShow);
    Subscribe(PlayerLives::OnLoseLife, &PlayerCollider::TemporaryHide);
}

void PlayerCollider::OnDisable() { Close(); }
void PlayerCollider::OnDestroy() { Close(); }

void PlayerCollider::Close() {
    KillTasks();
    Unsubscribe(GameStateManager::OnGameStart, &PlayerCollider::Show);
    Unsubscribe(GameStateManager::OnGameEnd, &PlayerCollider::Hide);
    Unsubscribe(GameStateManager::OnGameExit, &PlayerCollider::Hide);
    Unsubscribe(GameStateManager::OnGameRevive, &PlayerCollider::DelayShow);
    Unsubscribe(PlayerLives::OnLoseLife, &PlayerCollider::TemporaryHide);
}

void PlayerCollider::Show() { SetColliderOn(true); }

void PlayerCollider::Hide() {
    // A pending show must not bring the body back after the run has ended.
    KillTasks();
    SetColliderOn(false);
}

void PlayerCollider::TemporaryHide() {
    KillTasks();
    scene().tasks().Start(_TemporaryHide(), temporaryHideTag);
}

void PlayerCollider::DelayShow() {
    KillTasks();
    scene().tasks().Start(_DelayShow(), delayShowTag);
}

void PlayerCollider::KillTasks() {
    scene().tasks().Kill(delayShowTag);
    scene().tasks().Kill(temporaryHideTag);
}

void PlayerCollider::SetColliderOn(bool on) {
    if (col) col->SetEnabled(on);
}

Task PlayerCollider::_TemporaryHide() {
    SetColliderOn(false);
    co_await WaitSeconds{delayTime};
    SetColliderOn(true);
}

Task PlayerCollider::_DelayShow() {
    co_await WaitSeconds{delayTime};
    SetColliderOn(true);
}
