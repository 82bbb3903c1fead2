/*
 * Switches one set of objects between three states: all hidden, the pause page and the
 * confirmation page. Pausing shows the first page, while unpausing or leaving the game hides
 * everything. No member records the current page, so Confirming reads it from the yes button.
 */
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
    for (GameObject* shown : {pauseBox, pauseTitle, resumeButtonObject, backToMenuButtonObject})
        SetShown(shown, true);
    for (GameObject* hidden : {backToMenuTitle, menuYesButtonObject, menuNoButtonObject})
        SetShown(hidden, false);
}

// Leaves pauseBox alone, so it relies on Show having put the box up first.
void PauseUI::BackToMenu() {
    for (GameObject* shown : {backToMenuTitle, menuYesButtonObject, menuNoButtonObject})
        SetShown(shown, true);
    for (GameObject* hidden : {pauseTitle, resumeButtonObject, backToMenuButtonObject})
        SetShown(hidden, false);
}

void PauseUI::Hide() {
    for (GameObject* hidden : {pauseBox, pauseTitle, resumeButtonObject, backToMenuButtonObject,
                               backToMenuTitle, menuYesButtonObject, menuNoButtonObject})
        SetShown(hidden, false);
}

// Also false while a parent of the button is inactive.
bool PauseUI::Confirming() const {
    return menuYesButtonObject && menuYesButtonObject->ActiveInHierarchy();
}
