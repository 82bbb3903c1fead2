#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "stats/StatisticCheckData.h"

enum class CollectType : int32_t;
enum class Menu : int32_t;
enum class LevelUnlock : int32_t;

// Counts play statistics per run and in total and announces reached achievements.
// The counters live only in the saved-state store; nothing is kept in memory. Reporting an
// achievement online works only while the player is signed in, so every reached check is
// announced again at every menu switch.
class StatisticsManager : public Behaviour<StatisticsManager> {
  public:
    static inline Event<StatisticsManager, const std::string&> OnUnlockOnlineAchievement{
        "StatisticsManager.OnUnlockOnlineAchievement"};

    static inline StatisticsManager* i = nullptr;

    // The counters kept per run, in the order a run start sets them back to 0.
    static constexpr StatisticCategory runCategories[] = {
        StatisticCategory::DirectionChange, StatisticCategory::ShardCollect,
        StatisticCategory::Score,           StatisticCategory::AvoidObject,
        StatisticCategory::AvoidStar,       StatisticCategory::PowerUpPurchase};

    std::vector<StatisticCheckData> achievementData;  // tested and announced in this order

    // Adds `value` to a counter, or sets it to `value` with `reset`, then tests its checks.
    void SetStatistic(StatisticType type, StatisticCategory category, int value = 1,
                      bool reset = false);
    // Announces the checks on one counter that it has just reached.
    void UpdateOnlineAchievements(StatisticType type, StatisticCategory category);
    // Announces every reached check, whichever the menu.
    void CheckOnlineAchievements(Menu menu);
    void ResetPerRunStatistics();
    // The end screen's revive paid with shards; no event carries it.
    void ReviveShardStatistic();

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    void AddTotalAndRun(StatisticCategory category, int value);

    void DirectionChangeStatistic();
    void ShardCollectStatistic(CollectType type, int points);
    void ShardCollectStatistic(int amount);
    void StarCountStatistic(CollectType type, int points);
    void TimesPlayedStatistic();
    void LevelCompleteStatistic();
    void LevelUnlockStatistic(LevelUnlock unlock);
    void PowerUpPurchaseStatistic();
    void ScoreStatistic(int amount);
    void AvoidObjectStatistic();
    void AvoidStarStatistic();
    void RewardClaimStatistic();
    void ReviveStatistic();
    void ReviveAdStatistic();
    void AdWatchStatistic();
    void LevelLoseStatistic();
};
