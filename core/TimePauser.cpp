#include "core/TimePauser.h"

#include "core/GameStateManager.h"
#include "platform/scene/Scene.h"

void TimePauser::OnCreate() {
    GameStateManager::OnGameEnd.Subscribe(this, &TimePauser::StartTime);
    GameStateManager::OnGameStart.Subscribe(this, &TimePauser::StartTime);
    GameStateManager::OnGameRevive.Subscribe(this, &TimePauser::StartTime);
    GameStateManager::OnGameExit.Subscribe(this, &TimePauser::StartTime);
}

void TimePauser::StartTime() { scene().time.timeScale = 1; }

void TimePauser::PauseToggle() {
    if (scene().time.timeScale > 0) {
        scene().time.timeScale = 0;
        OnPause.Raise();
    } else {
        scene().time.timeScale = 1;
        OnUnpause.Raise();
    }
}
