#include "app/BackAction.h"

#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Screen.h"
#include "ui/PowerUpPopup.h"

namespace {
bool Shown(const Screen* screen) { return screen && screen->Shown(); }
}  // namespace

bool BackAction::InRun() const { return Shown(refs.inGame) && !Shown(refs.end); }

BackAction::Outcome BackAction::Decide() const {
    if (InRun()) return scene.time.timeScale > 0 ? Outcome::Pause : Outcome::Resume;
    if (Shown(refs.shop)) return Outcome::CloseShop;  // the box first, then its screen
    // Backing out of the level select or the end screen goes to the main menu, as the
    // screens' own back and menu buttons do.
    if (Shown(refs.levelSelect) || Shown(refs.end)) return Outcome::MainMenu;
    return Outcome::Nothing;
}

BackAction::Outcome BackAction::Press() {
    const Outcome outcome = Decide();
    switch (outcome) {
        case Outcome::Pause:
        case Outcome::Resume:
            if (refs.timePauser) refs.timePauser->PauseToggle();
            break;
        case Outcome::MainMenu:
            if (refs.gameStateManager) refs.gameStateManager->MainMenu();
            break;
        case Outcome::CloseShop:
            if (refs.powerUpPopup) refs.powerUpPopup->Close();
            break;
        case Outcome::Nothing: break;
    }
    return outcome;
}

bool BackAction::LeaveApp() {
    if (Decide() != Outcome::Pause || !refs.timePauser) return false;
    refs.timePauser->PauseToggle();
    return true;
}
