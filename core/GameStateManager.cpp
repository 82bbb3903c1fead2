/*
 * Turns direct calls and subscribed events into menu changes, with SwitchTo as the one path that
 * changes the current menu. The first menu depends on whether the policy flag is stored. The
 * privacy policy and level select raise no run event, so switching to them leaves the time scale
 * as it was.
 */
#include "core/GameStateManager.h"

#include "core/SaveKeys.h"
#include "core/TimePauser.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "player/PlayerLives.h"
#include "services/APICaller.h"
#include "ui/OptionsUI.h"

std::string TraceText(Menu menu) {
    switch (menu) {
        case Menu::PrivacyPolicy: return "PrivacyPolicy";
        case Menu::Start: return "Start";
        case Menu::InGame: return "InGame";
        case Menu::End: return "End";
        case Menu::LevelSelect: return "LevelSelect";
    }
    // Reached only by a value outside the enumerators, which is traced as its number: 7 gives "7".
    return std::to_string(static_cast<int32_t>(menu));
}

namespace {
// The screen each menu shows. Switching to a menu hides the screens of all the others.
struct MenuScreen {
    Menu menu;
    Screen* GameStateManager::*screen;
};
constexpr MenuScreen menuScreens[] = {
    {Menu::PrivacyPolicy, &GameStateManager::privacyPolicy},
    {Menu::Start, &GameStateManager::start},
    {Menu::InGame, &GameStateManager::inGame},
    {Menu::End, &GameStateManager::end},
    {Menu::LevelSelect, &GameStateManager::levelSelect},
};
}  // namespace

void GameStateManager::OnStart() {
    // First start comes after every object's creation, so all listeners are in place.
    if (scene().store().HasKey(SaveKeys::AcceptedPolicy))
        MainMenu();
    else
        PrivacyPolicy();
    Subscribe(OptionsUI::OnDeleteData, &GameStateManager::PrivacyPolicy);
    Subscribe(TimePauser::OnPause, &GameStateManager::ShowPause);
    Subscribe(TimePauser::OnUnpause, &GameStateManager::HidePause);
    Subscribe(PlayerLives::OnZeroLives, &GameStateManager::EndGame);
    Subscribe(APICaller::OnReviveAd, &GameStateManager::Revive);
}

void GameStateManager::SwitchTo(Menu menu) {
    // Raised before `current` changes, so a listener that asks Current() still gets the menu being
    // left, or none on the first switch.
    OnSwitchMenu.Raise(menu);
    current = menu;
    for (const MenuScreen& row : menuScreens) {
        Screen* screen = this->*row.screen;
        // An unassigned screen is skipped; its menu still becomes current.
        if (!screen) continue;
        if (row.menu == menu)
            screen->Show();
        else
            screen->Hide();
    }
}

void GameStateManager::AcceptPrivacyPolicy() {
    // The 0 does not mean refused: OnStart tests only that the key exists, so the next start goes
    // to the main menu.
    scene().store().SetInt(SaveKeys::AcceptedPolicy, 0);
    MainMenu();
}

void GameStateManager::PrivacyPolicy() { SwitchTo(Menu::PrivacyPolicy); }

void GameStateManager::MainMenu() {
    SwitchTo(Menu::Start);
    // TimePauser answers this by setting the time scale back to 1, so a run left while paused does
    // not leave time stopped.
    OnGameExit.Raise();
}

void GameStateManager::InGame() {
    SwitchTo(Menu::InGame);
    OnGameStart.Raise();
}

void GameStateManager::EndGame() {
    SwitchTo(Menu::End);
    OnGameEnd.Raise();
}

void GameStateManager::Revive() {
    // Shows the same screen as InGame() but raises its own event, so listeners can tell a
    // continued run from a new one.
    SwitchTo(Menu::InGame);
    OnGameRevive.Raise();
}

void GameStateManager::LevelSelect() { SwitchTo(Menu::LevelSelect); }

void GameStateManager::ShowPause() {
    if (pause) pause->Show();
}
void GameStateManager::HidePause() {
    if (pause) pause->Hide();
}
