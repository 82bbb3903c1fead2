/*
 * Holds the unlock banners back from a run's start and lets them go at its end or exit; without a
 * toast it does nothing.
 */
#include "services/RunToastHold.h"

#include "core/GameStateManager.h"
#include "platform/sdk/UnlockToast.h"

void RunToastHold::OnCreate() {
    Subscribe(GameStateManager::OnGameStart, &RunToastHold::Hold);
    // The end before a revive has released the banners, so they must be held again.
    Subscribe(GameStateManager::OnGameRevive, &RunToastHold::Hold);
    Subscribe(GameStateManager::OnGameEnd, &RunToastHold::Release);
    Subscribe(GameStateManager::OnGameExit, &RunToastHold::Release);
}

void RunToastHold::Hold() {
    if (toast) toast->Hold(true);
}

void RunToastHold::Release() {
    if (toast) toast->Hold(false);
}
