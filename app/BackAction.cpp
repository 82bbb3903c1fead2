/*
 * Turns a press of back into an outcome and carries it out. Decide() only reads the state of the
 * game and its screens, testing what lies on top first, so the order of its tests is the rule.
 * Press() decides once, acts on that outcome and returns it; LeaveApp() asks the same question but
 * acts only on a pause. The pointers in refs may be null: each is tested before use, and the
 * action of a missing one is passed over.
 */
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

std::optional<Menu> BackAction::CurrentMenu() const {
    return refs.gameStateManager ? refs.gameStateManager->Current() : std::nullopt;
}

bool BackAction::ServicesUp() const {
    const auto open = [](const ServiceListScreen* list) { return list && list->IsOpen(); };
    return (refs.services.videoAds && refs.services.videoAds->CardUp()) ||
           open(refs.services.achievementsScreen) || open(refs.services.leaderboardsScreen);
}

BackAction::Outcome BackAction::Decide() const {
    if (ServicesUp()) return Outcome::CloseServices;
    // Empty without a state manager. An empty optional equals no Menu value, so the menu tests
    // below then fail and only the screens decide.
    const std::optional<Menu> menu = CurrentMenu();
    if (menu == Menu::InGame) {
        // A paused run still counts as InGame; a time scale of 0 is what tells it from one that is
        // going.
        if (scene.time.timeScale > 0) return Outcome::Pause;
        return refs.screens.pauseUI && refs.screens.pauseUI->Confirming() ? Outcome::PausePage
                                                                          : Outcome::Resume;
    }
    if (Shown(refs.screens.shop)) return Outcome::CloseShop;  // the box first, then its screen
    // Backing out of the level select or the end screen goes to the main menu, as the
    // screens' own back and menu buttons do.
    if (menu == Menu::LevelSelect || menu == Menu::End) return Outcome::MainMenu;
    if (menu == Menu::PrivacyPolicy) return Outcome::Nothing;
    if (Shown(refs.screens.options) || Shown(refs.screens.rate)) return Outcome::ClosePopup;
    if (Shown(refs.screens.dailyReward))
        return refs.screens.dailyRewardsPopup && refs.screens.dailyRewardsPopup->Claimable()
                   ? Outcome::Nothing
                   : Outcome::ClosePopup;
    if (menu == Menu::Start) return Outcome::Quit;
    return Outcome::Nothing;
}

// ClosePopup does not say which popup was meant, so the shown ones are looked up again here.
void BackAction::ClosePopups() {
    if (Shown(refs.screens.options) && refs.screens.optionsUI) refs.screens.optionsUI->Close();
    if (Shown(refs.screens.rate) && refs.screens.ratePopup) refs.screens.ratePopup->Close();
    if (Shown(refs.screens.dailyReward) && refs.screens.dailyRewardsPopup)
        refs.screens.dailyRewardsPopup->Close();
}

BackAction::Outcome BackAction::Press() {
    const Outcome outcome = Decide();
    switch (outcome) {
        case Outcome::Pause:
        // One toggle serves both ways, which holds because Decide() has just read the time scale
        // that tells them apart.
        case Outcome::Resume:
            if (refs.timePauser) refs.timePauser->PauseToggle();
            break;
        case Outcome::PausePage:
            if (refs.screens.pauseUI) refs.screens.pauseUI->Show();
            break;
        case Outcome::MainMenu:
            if (refs.gameStateManager) refs.gameStateManager->MainMenu();
            break;
        case Outcome::CloseShop:
            if (refs.screens.powerUpPopup) refs.screens.powerUpPopup->Close();
            break;
        case Outcome::ClosePopup: ClosePopups(); break;
        case Outcome::Quit: scene.store().Commit(); break;  // the caller ends the game
        case Outcome::CloseServices:
            if (refs.services.videoAds) refs.services.videoAds->Close();
            for (ServiceListScreen* list :
                 {refs.services.achievementsScreen, refs.services.leaderboardsScreen})
                if (list) list->Close();
            break;
        case Outcome::Nothing: break;
    }
    return outcome;
}

bool BackAction::LeaveApp() {
    // The toggle would resume a run that is already paused, so any outcome but Pause leaves it
    // alone.
    if (Decide() != Outcome::Pause || !refs.timePauser) return false;
    refs.timePauser->PauseToggle();
    return true;
}
