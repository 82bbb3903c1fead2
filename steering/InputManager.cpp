/*
 * Raises the hold and tap events and switches the touch surface with the run's state. Run and
 * pause events set the surface's two flags, while menu switches drive a separate timed overlay, so
 * neither undoes the other.
 */
#include "steering/InputManager.h"

#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void InputManager::OnCreate() {
    if (inputReceiver) inputReceiverBtn = inputReceiver->gameObject().GetComponent<Button>();
    Subscribe(GameStateManager::OnSwitchMenu, &InputManager::BlockInputs);
    Subscribe(GameStateManager::OnGameStart, &InputManager::EnableGameInputs);
    Subscribe(GameStateManager::OnGameRevive, &InputManager::ReenableGameInputs);
    Subscribe(GameStateManager::OnGameEnd, &InputManager::DisableGameInputs);
    Subscribe(TimePauser::OnPause, &InputManager::DisableGameInputs);
    Subscribe(TimePauser::OnUnpause, &InputManager::EnableGameInputs);
}

void InputManager::Input() { OnInput.Raise(); }
void InputManager::Hold() { OnHold.Raise(); }

void InputManager::BlockInputs(Menu) { blockInputsTag.Restart(BlockInputsTask()); }

Task InputManager::BlockInputsTask() {
    // A killed run leaves the overlay up; the run that replaced it keeps it up.
    if (inputBlock) inputBlock->raycastTarget = true;
    co_await WaitSeconds{inputBlockTime};
    if (inputBlock) inputBlock->raycastTarget = false;
}

void InputManager::EnableGameInputs() {
    if (inputReceiverBtn) inputReceiverBtn->interactable = true;
    if (inputReceiver) inputReceiver->raycastTarget = true;
}

void InputManager::DisableGameInputs() {
    if (inputReceiverBtn) inputReceiverBtn->interactable = false;
    if (inputReceiver) inputReceiver->raycastTarget = false;
}

// The tap raised here also releases a navigator still held when the run ended, because a finger
// lifted while the button is off raises none.
void InputManager::ReenableGameInputs() {
    EnableGameInputs();
    Input();
}
