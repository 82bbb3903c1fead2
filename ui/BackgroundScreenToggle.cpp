/*
 * Enables the Screen on its own object for any menu but InGame; without one, a menu switch changes
 * nothing.
 */
#include "ui/BackgroundScreenToggle.h"

#include "core/GameStateManager.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Screen.h"

void BackgroundScreenToggle::OnCreate() {
    screen = gameObject().GetComponent<Screen>();
    Subscribe(GameStateManager::OnSwitchMenu, &BackgroundScreenToggle::Switch);
}

void BackgroundScreenToggle::Switch(Menu menu) {
    if (screen) screen->SetEnabled(menu != Menu::InGame);
}
