/*
 * Passes a press to the input manager as a hold and a release as a tap, dropping both while the
 * button is not interactable.
 */
#include "steering/InputButton.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "steering/InputManager.h"

void InputButton::OnCreate() { btn = gameObject().GetComponent<Button>(); }

void InputButton::OnPointerDown() {
    if (btn && btn->interactable && inputManager) inputManager->Hold();
}

void InputButton::OnPointerUp() {
    if (btn && btn->interactable && inputManager) inputManager->Input();
}
