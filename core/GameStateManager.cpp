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
    return std::to_string(static_cast<int32_t>(menu));
}

namespace {
void Show(Screen* screen) {
    if (screen) screen->Show();
}
void Hide(Screen* screen) {
    if (screen) screen->Hide();
}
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

void GameStateManager::AcceptPrivacyPolicy() {
    scene().store().SetInt(SaveKeys::AcceptedPolicy, 0);
    Hide(privacyPolicy);
    MainMenu();
}

void GameStateManager::PrivacyPolicy() {
    OnSwitchMenu.Raise(Menu::PrivacyPolicy);
    Hide(start);
    Show(privacyPolicy);
}

void GameStateManager::MainMenu() {
    OnSwitchMenu.Raise(Menu::Start);
    Show(start);
    Hide(levelSelect);
    Hide(inGame);
    Hide(end);
    OnGameExit.Raise();
}

void GameStateManager::InGame() {
    OnSwitchMenu.Raise(Menu::InGame);
    Show(inGame);
    Hide(levelSelect);
    Hide(end);
    OnGameStart.Raise();
}

void GameStateManager::EndGame() {
    OnSwitchMenu.Raise(Menu::End);
    Show(end);
    Hide(inGame);
    OnGameEnd.Raise();
}

void GameStateManager::Revive() {
    OnSwitchMenu.Raise(Menu::InGame);
    Show(inGame);
    Hide(end);
    OnGameRevive.Raise();
}

void GameStateManager::LevelSelect() {
    OnSwitchMenu.Raise(Menu::LevelSelect);
    Show(levelSelect);
    Hide(inGame);
    Hide(start);
    Hide(end);
}

void GameStateManager::ShowPause() { Show(pause); }
void GameStateManager::HidePause() { Hide(pause); }
