#include "app/BackAction.h"

#include "core/GameStateManager.h"
#include "core/TimePauser.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/sdk/ServiceListScreen.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/OptionsUI.h"
#include "ui/PauseUI.h"
#include "ui/PowerUpPopup.h"
#include "ui/RatePopup.h"

namespace {
bool Shown(const Screen* screen) { return screen && screen->Shown(); }
}  // namespace

bool BackAction::InRun() const { return Shown(refs.inGame) && !Shown(refs.end); }

bool BackAction::ServicesUp() const {
    const auto open = [](const ServiceListScreen* list) { return list && list->IsOpen(); };
    return (refs.videoAds && refs.videoAds->CardUp()) || open(refs.achievementsScreen) ||
           open(refs.leaderboardsScreen);
}

BackAction::Outcome BackAction::Decide() const {
    if (ServicesUp()) return Outcome::CloseServices;
    if (InRun()) {
        if (scene.time.timeScale > 0) return Outcome::Pause;
        return refs.pauseUI && refs.pauseUI->Confirming() ? Outcome::PausePage : Outcome::Resume;
    }
    if (Shown(refs.shop)) return Outcome::CloseShop;  // the box first, then its screen
    // Backing out of the level select or the end screen goes to the main menu, as the
    // screens' own back and menu buttons do.
    if (Shown(refs.levelSelect) || Shown(refs.end)) return Outcome::MainMenu;
    if (Shown(refs.privacyPolicy)) return Outcome::Nothing;
    if (Shown(refs.options) || Shown(refs.rate)) return Outcome::ClosePopup;
    if (Shown(refs.dailyReward))
        return refs.dailyRewardsPopup && refs.dailyRewardsPopup->Claimable() ? Outcome::Nothing
                                                                             : Outcome::ClosePopup;
    if (Shown(refs.start)) return Outcome::Quit;
    return Outcome::Nothing;
}

void BackAction::ClosePopups() {
    if (Shown(refs.options) && refs.optionsUI) refs.optionsUI->Close();
    if (Shown(refs.rate) && refs.ratePopup) refs.ratePopup->Close();
    if (Shown(refs.dailyReward) && refs.dailyRewardsPopup) refs.dailyRewardsPopup->Close();
}

BackAction::Outcome BackAction::Press() {
    const Outcome outcome = Decide();
    switch (outcome) {
        case Outcome::Pause:
        case Outcome::Resume:
            if (refs.timePauser) refs.timePauser->PauseToggle();
            break;
        case Outcome::PausePage:
            if (refs.pauseUI) refs.pauseUI->Show();
            break;
        case Outcome::MainMenu:
            if (refs.gameStateManager) refs.gameStateManager->MainMenu();
            break;
        case Outcome::CloseShop:
            if (refs.powerUpPopup) refs.powerUpPopup->Close();
            break;
        case Outcome::ClosePopup: ClosePopups(); break;
        case Outcome::Quit: scene.store().Commit(); break;  // the caller ends the game
        case Outcome::CloseServices:
            if (refs.videoAds) refs.videoAds->Close();
            for (ServiceListScreen* list : {refs.achievementsScreen, refs.leaderboardsScreen})
                if (list) list->Close();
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
