/*
 * Toggles by reading the time scale itself and keeps no flag, so after a run event resets the
 * scale the next toggle pauses.
 */
#include "core/TimePauser.h"

#include "core/GameStateManager.h"
#include "platform/scene/Scene.h"

void TimePauser::OnCreate() {
    Subscribe(GameStateManager::OnGameEnd, &TimePauser::StartTime);
    Subscribe(GameStateManager::OnGameStart, &TimePauser::StartTime);
    Subscribe(GameStateManager::OnGameRevive, &TimePauser::StartTime);
    Subscribe(GameStateManager::OnGameExit, &TimePauser::StartTime);
}

void TimePauser::StartTime() { scene().time.timeScale = 1; }

void TimePauser::PauseToggle() {
    if (scene().time.timeScale > 0) {
        scene().time.timeScale = 0;
        // Raised after the scale changes, so listeners already find time stopped.
        OnPause.Raise();
    } else {
        scene().time.timeScale = 1;
        OnUnpause.Raise();
    }
}
