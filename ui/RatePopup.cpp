/*
 * Arms a prompt when a level's end is reached, opens it at the next game exit, and books the
 * rating reward separately, whether or not the prompt was shown. Two saved keys carry this across
 * launches; only their presence is tested, which is why both are stored as 0.
 */
#include "ui/RatePopup.h"

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelEndTrigger.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "services/APICaller.h"

void RatePopup::OnCreate() {
    rateCanvas = gameObject().GetComponent<Screen>();
    const Store& store = scene().store();
    if (!store.HasKey(SaveKeys::FirstRatePrompt) && !store.HasKey(SaveKeys::Rated))
        Subscribe(LevelEndTrigger::OnLevelEndTriggerHit, &RatePopup::GetFirstLevelComplete);
    // Subscribed even for a player who has rated, as ApplyRateReward checks that itself.
    Subscribe(APICaller::OnRate, &RatePopup::ApplyRateReward);
}

// However often the level's end is reached before the menu, the prompt opens once.
void RatePopup::GetFirstLevelComplete() {
    Unsubscribe(GameStateManager::OnGameExit, &RatePopup::Open);
    Subscribe(GameStateManager::OnGameExit, &RatePopup::Open);
}

void RatePopup::Open() {
    Store& store = scene().store();
    // Stored on opening, so closing the prompt without rating still uses up the automatic one.
    store.SetInt(SaveKeys::FirstRatePrompt, 0);
    Unsubscribe(LevelEndTrigger::OnLevelEndTriggerHit, &RatePopup::GetFirstLevelComplete);
    Unsubscribe(GameStateManager::OnGameExit, &RatePopup::Open);
    if (rateDialogue)
        rateDialogue->text = store.HasKey(SaveKeys::Rated)
                                 ? Strings::Get(alreadyRatedText)
                                 : Strings::Count(rateText, rateShardReward);
    if (rateCanvas) rateCanvas->Show();
}

void RatePopup::Close() {
    if (rateCanvas) rateCanvas->Hide();
}

void RatePopup::ApplyRateReward() {
    Store& store = scene().store();
    if (store.HasKey(SaveKeys::Rated)) return;
    // Marked before the shards are added and the events raised, so a repeated OnRate stops at the
    // check above.
    store.SetInt(SaveKeys::Rated, 0);
    const int granted = SaveKeys::AddShards(store, rateShardReward);
    OnRateRewardGiven.Raise();
    // What was granted, not what was offered: the statistics count shards the player got.
    OnRateRewardGivenAmount.Raise(granted);
}
