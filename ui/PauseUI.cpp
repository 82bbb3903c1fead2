#include "ui/PauseUI.h"

#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/scene/GameObject.h"

namespace {
void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void PauseUI::OnCreate() {
    Hide();
    Subscribe(TimePauser::OnPause, &PauseUI::Show);
    Subscribe(TimePauser::OnUnpause, &PauseUI::Hide);
    Subscribe(GameStateManager::OnGameExit, &PauseUI::Hide);
}

void PauseUI::Show() {
    for (GameObject* shown : {pauseBox, pauseTitle, resumeBtn, backToMenuBtn})
        SetShown(shown, true);
    for (GameObject* hidden : {backToMenuTitle, menuYesBtn, menuNoBtn}) SetShown(hidden, false);
}

void PauseUI::BackToMenu() {
    for (GameObject* shown : {backToMenuTitle, menuYesBtn, menuNoBtn}) SetShown(shown, true);
    for (GameObject* hidden : {pauseTitle, resumeBtn, backToMenuBtn}) SetShown(hidden, false);
}

void PauseUI::Hide() {
    for (GameObject* hidden :
         {pauseBox, pauseTitle, resumeBtn, backToMenuBtn, backToMenuTitle, menuYesBtn, menuNoBtn})
        SetShown(hidden, false);
}

bool PauseUI::Confirming() const { return menuYesBtn && menuYesBtn->ActiveInHierarchy(); }
