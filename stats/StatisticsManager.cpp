#include "stats/StatisticsManager.h"

#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "core/SaveKeys.h"
#include "level/LevelContentRecycler.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "player/Collectible.h"
#include "player/PlayerLives.h"
#include "progress/EndlessNotifier.h"
#include "progress/InGameScore.h"
#include "services/APICaller.h"
#include "steering/InputManager.h"
#include "ui/DailyRewardsPopup.h"
#include "ui/LevelSelectUI.h"
#include "ui/PowerUpPopup.h"
#include "ui/RatePopup.h"

using Type = StatisticType;
using Category = StatisticCategory;

void StatisticsManager::OnCreate() {
    i = this;
    // Overloads need their exact type to be told apart.
    void (StatisticsManager::*shardPickup)(CollectType, int) =
        &StatisticsManager::ShardCollectStatistic;
    void (StatisticsManager::*shardAmount)(int) = &StatisticsManager::ShardCollectStatistic;
    Subscribe(GameStateManager::OnSwitchMenu, &StatisticsManager::CheckOnlineAchievements);
    Subscribe(GameStateManager::OnGameStart, &StatisticsManager::ResetPerRunStatistics);
    Subscribe(InputManager::OnInput, &StatisticsManager::DirectionChangeStatistic);
    Subscribe(Collectible::OnCollect, shardPickup);
    Subscribe(RatePopup::OnRateRewardGivenAmount, shardAmount);
    Subscribe(DailyRewardsPopup::OnClaimAmount, shardAmount);
    Subscribe(APICaller::OnAdForShardAdAmount, shardAmount);
    Subscribe(Collectible::OnCollect, &StatisticsManager::StarCountStatistic);
    Subscribe(GameStateManager::OnGameStart, &StatisticsManager::TimesPlayedStatistic);
    Subscribe(EndlessNotifier::OnEndlessStart, &StatisticsManager::LevelCompleteStatistic);
    Subscribe(LevelSelectUI::OnUnlockLevel, &StatisticsManager::LevelUnlockStatistic);
    Subscribe(PowerUpPopup::OnPurchase, &StatisticsManager::PowerUpPurchaseStatistic);
    Subscribe(InGameScore::OnGetScore, &StatisticsManager::ScoreStatistic);
    Subscribe(LevelContentRecycler::OnObstaclePass, &StatisticsManager::AvoidObjectStatistic);
    Subscribe(LevelContentRecycler::OnShootingStarPass, &StatisticsManager::AvoidStarStatistic);
    Subscribe(DailyRewardsPopup::OnClaim, &StatisticsManager::RewardClaimStatistic);
    Subscribe(GameStateManager::OnGameRevive, &StatisticsManager::ReviveStatistic);
    Subscribe(APICaller::OnReviveAd, &StatisticsManager::ReviveAdStatistic);
    Subscribe(APICaller::OnWatchAd, &StatisticsManager::AdWatchStatistic);
    Subscribe(PlayerLives::OnZeroLives, &StatisticsManager::LevelLoseStatistic);
}

void StatisticsManager::OnDestroy() {
    if (i == this) i = nullptr;
}

namespace {
// Every counter's key and done marker, spelled once: counters change in play all the time
// (every tap, every obstacle passed), and a frame should not build strings for them.
struct CounterKeys {
    std::string key, doneKey;
};
const CounterKeys& KeysOf(StatisticType type, StatisticCategory category) {
    static const std::vector<CounterKeys> table = [] {
        std::vector<CounterKeys> keys;
        for (StatisticType t : {StatisticType::Total, StatisticType::Run})
            for (int c = 0; c < statisticCategoryCount; c++) {
                const auto name = StatisticCategoryName(static_cast<StatisticCategory>(c));
                keys.push_back({SaveKeys::Statistic(StatisticTypeName(t), name),
                                SaveKeys::StatisticDone(StatisticTypeName(t), name)});
            }
        return keys;
    }();
    return table[static_cast<size_t>(type == StatisticType::Run) * statisticCategoryCount +
                 static_cast<size_t>(category)];
}

// A check's own IsDone and MarkDone, on the keys spelled once; true when it is reached.
bool ReachAndMark(Store& store, const StatisticCheckData& check) {
    const auto& [key, doneKey] = KeysOf(check.statisticType, check.category);
    const bool marked = store.HasKey(doneKey) && store.GetInt(doneKey) >= check.target;
    if (store.GetInt(key, 0) < check.target && !marked) return false;
    if (!marked) store.SetInt(doneKey, check.target);
    return true;
}
}  // namespace

void StatisticsManager::SetStatistic(StatisticType type, StatisticCategory category, int value,
                                     bool reset) {
    Store& store = scene().store();
    const std::string& key = KeysOf(type, category).key;
    // A counter near the limit plus a large amount must clamp, not wrap.
    if (reset)
        store.SetInt(key, SaveKeys::ClampStatistic(value));
    else
        store.AddInt(key, value, SaveKeys::statisticMin, SaveKeys::statisticMax);
    UpdateOnlineAchievements(type, category);
}

void StatisticsManager::UpdateOnlineAchievements(StatisticType type, StatisticCategory category) {
    Store& store = scene().store();
    const std::string& doneKey = KeysOf(type, category).doneKey;
    // The marker as it was before this change: marking a high target must not hide a lower
    // one further down the list that the same change also reached.
    const bool marked = store.HasKey(doneKey);
    const long long markedTarget = store.GetInt(doneKey, 0);
    for (const StatisticCheckData& check : achievementData) {
        if (check.statisticType != type || check.category != category) continue;
        if (marked && markedTarget >= check.target) continue;  // announced by an earlier change
        if (!ReachAndMark(store, check)) continue;
        OnUnlockOnlineAchievement.Raise(check.id);
    }
}

void StatisticsManager::CheckOnlineAchievements(Menu) {
    Store& store = scene().store();
    for (const StatisticCheckData& check : achievementData) {
        if (!ReachAndMark(store, check)) continue;
        OnUnlockOnlineAchievement.Raise(check.id);
    }
}

void StatisticsManager::ResetPerRunStatistics() {
    for (StatisticCategory category : runCategories) SetStatistic(Type::Run, category, 0, true);
}

void StatisticsManager::AddTotalAndRun(StatisticCategory category, int value) {
    SetStatistic(Type::Total, category, value);
    SetStatistic(Type::Run, category, value);
}

void StatisticsManager::DirectionChangeStatistic() { AddTotalAndRun(Category::DirectionChange, 1); }

// A pickup's points are score points (a shard is worth ten of them), while the shard balance
// grows by one per shard: the statistics count shards, so a pickup counts one.
// A pickup adds its points: the content gives shards and stars one point each, so the
// counters count pickups.
void StatisticsManager::ShardCollectStatistic(CollectType type, int points) {
    if (type == CollectType::Shard) AddTotalAndRun(Category::ShardCollect, points);
}

void StatisticsManager::ShardCollectStatistic(int amount) {
    AddTotalAndRun(Category::ShardCollect, amount);
}

void StatisticsManager::StarCountStatistic(CollectType type, int points) {
    if (type == CollectType::Star) SetStatistic(Type::Total, Category::StarCount, points);
}

void StatisticsManager::TimesPlayedStatistic() { SetStatistic(Type::Total, Category::TimesPlayed); }
void StatisticsManager::LevelCompleteStatistic() {
    SetStatistic(Type::Total, Category::LevelComplete);
}
void StatisticsManager::LevelUnlockStatistic(LevelUnlock) {
    SetStatistic(Type::Total, Category::LevelUnlock);
}
void StatisticsManager::PowerUpPurchaseStatistic() { AddTotalAndRun(Category::PowerUpPurchase, 1); }
void StatisticsManager::ScoreStatistic(int amount) { AddTotalAndRun(Category::Score, amount); }
void StatisticsManager::AvoidObjectStatistic() { AddTotalAndRun(Category::AvoidObject, 1); }
void StatisticsManager::AvoidStarStatistic() { AddTotalAndRun(Category::AvoidStar, 1); }
void StatisticsManager::RewardClaimStatistic() { SetStatistic(Type::Total, Category::RewardClaim); }
void StatisticsManager::ReviveStatistic() { SetStatistic(Type::Total, Category::Revive); }
void StatisticsManager::ReviveShardStatistic() { SetStatistic(Type::Total, Category::ReviveShard); }
void StatisticsManager::ReviveAdStatistic() { SetStatistic(Type::Total, Category::ReviveAd); }
void StatisticsManager::AdWatchStatistic() { SetStatistic(Type::Total, Category::AdWatch); }
void StatisticsManager::LevelLoseStatistic() { SetStatistic(Type::Total, Category::LevelLose); }
