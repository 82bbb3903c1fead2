/*
 * Shows the badge while the store holds no claim of the daily reward, checked again at each event
 * subscribed to below.
 */
#include "ui/GiftBadge.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/OptionsUI.h"

void GiftBadge::OnCreate() {
    // Refresh is overloaded, so a typed pointer must choose which one each event calls.
    void (GiftBadge::*plain)() = &GiftBadge::Refresh;
    void (GiftBadge::*forMenu)(Menu) = &GiftBadge::Refresh;
    Subscribe(GameStateManager::OnSwitchMenu, forMenu);
    Subscribe(DailyRewardsPopup::OnClaim, plain);
    Subscribe(OptionsUI::OnDeleteData, plain);
}

void GiftBadge::Refresh(Menu) { Refresh(); }

void GiftBadge::Refresh() {
    if (badge) badge->SetEnabled(!scene().store().HasKey(SaveKeys::DailyRewardClaimed));
}
