#include "ui/DailyRewardsPopup.h"

#include "core/SaveKeys.h"
#include "platform/device/Date.h"
#include "platform/device/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void DailyRewardsPopup::OnCreate() {
    canvas = gameObject().GetComponent<Screen>();
    Store& store = scene().store();
    // Only the texts are compared, never parsed: a changed date format or a date set back
    // also counts as a new day.
    const std::string today = Date::Today().ShortText();
    if (!store.HasKey(SaveKeys::LastDate)) {
        store.SetString(SaveKeys::LastDate, today);
    } else if (store.GetString(SaveKeys::LastDate) == today) {
        Log::Write("same");
    } else {
        store.DeleteKey(SaveKeys::DailyRewardClaimed);
        store.SetString(SaveKeys::LastDate, today);
        Log::Write("not same");
    }
}

bool DailyRewardsPopup::Claimable() const {
    return !scene().store().HasKey(SaveKeys::DailyRewardClaimed);
}

void DailyRewardsPopup::Open() {
    if (canvas) canvas->Show();
    const bool claimable = Claimable();
    if (rewardText)
        rewardText->text = claimable ? Strings::Count(rewardAllowedText, rewardAmount)
                                     : Strings::Get(rewardUnallowedText);
    SetShown(claimButtonObject, claimable);
    SetShown(closeButtonObject, !claimable);
}

void DailyRewardsPopup::GetReward() {
    // The hidden claim button is not the only guard: today's reward is paid once, whoever asks.
    if (!Claimable()) {
        Close();
        return;
    }
    Store& store = scene().store();
    store.SetInt(SaveKeys::DailyRewardClaimed, 0);
    const int granted = SaveKeys::AddShards(store, rewardAmount);
    OnClaim.Raise();
    // What was granted, not what was offered: the statistics count shards the player got.
    OnClaimAmount.Raise(granted);
    Close();
}

void DailyRewardsPopup::Close() {
    if (canvas) canvas->Hide();
}
