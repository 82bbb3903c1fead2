#include "progress/ShardCounterUI.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "player/Collectible.h"
#include "services/APICaller.h"
#include "tween/Auto.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/LevelSelectUI.h"
#include "ui/OptionsUI.h"
#include "ui/PowerUpPopup.h"
#include "ui/RatePopup.h"

void ShardCounterUI::OnCreate() {
    if (shardImg) shardImgOrigScale = shardImg->gameObject().localScale;
    HideCounter();
    // Overloads need their exact type to be told apart.
    void (ShardCounterUI::*plain)() = &ShardCounterUI::UpdateCounter;
    void (ShardCounterUI::*forMenu)(Menu) = &ShardCounterUI::UpdateCounter;
    void (ShardCounterUI::*forUnlock)(LevelUnlock) = &ShardCounterUI::UpdateCounter;
    Subscribe(GameStateManager::OnSwitchMenu, forMenu);
    Subscribe(Collectible::OnCollect, &ShardCounterUI::GetShard);
    Subscribe(RatePopup::OnRateRewardGiven, plain);
    Subscribe(DailyRewardsPopup::OnClaim, plain);
    Subscribe(PowerUpPopup::OnPurchase, plain);
    Subscribe(APICaller::OnAdForShardAd, plain);
    Subscribe(LevelSelectUI::OnUnlockLevel, forUnlock);
    Subscribe(OptionsUI::OnDeleteData, &ShardCounterUI::HideCounter);
}

void ShardCounterUI::UpdateCounter(Menu menu) {
    if (menu != Menu::PrivacyPolicy) UpdateCounter();
}

// The free unlock of the first level runs at every first launch, behind the privacy gate, and
// takes no shards: only a paid unlock changes the balance to show.
void ShardCounterUI::UpdateCounter(LevelUnlock unlock) {
    if (unlock == LevelUnlock::Bought) UpdateCounter();
}

void ShardCounterUI::UpdateCounter() {
    if (shardImg) shardImg->SetEnabled(true);
    ShowBalance();
}

void ShardCounterUI::HideCounter() {
    if (shardImg) shardImg->SetEnabled(false);
    if (shardCount) shardCount->text.clear();
}

void ShardCounterUI::ShowBalance() {
    if (shardCount)
        shardCount->text =
            std::to_string(SaveKeys::ClampShards(scene().store().GetInt(SaveKeys::Shard, 0)));
}

void ShardCounterUI::GetShard(CollectType type, int) {
    // Every shard pickup is one shard, whatever its points (those go to the score).
    if (type == CollectType::Shard) ChangeBalance(1);
}

void ShardCounterUI::DepleteShard(int amount) { ChangeBalance(-amount); }

void ShardCounterUI::ChangeBalance(int change) {
    SaveKeys::AddShards(scene().store(), change);
    ShowBalance();
    Pop();
}

void ShardCounterUI::Pop() { shardScaleTag.Restart(ShardScale()); }

Task ShardCounterUI::ShardScale() {
    if (!shardImg) co_return;
    GameObject& icon = shardImg->gameObject();
    // A pop cut off half way by a new one starts again from the resting size.
    icon.localScale = shardImgOrigScale;
    co_await WaitTask{shardScaleTag.Add(Auto::ScaleFrom(icon, shardImgOrigScale * 1.5f, 0.2f))};
    icon.localScale = shardImgOrigScale;
}
