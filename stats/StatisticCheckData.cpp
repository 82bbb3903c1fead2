/*
 * Builds the saved keys of a statistic counter and tells whether an achievement's target on it has
 * been reached. The enumerators' names go into both keys, the counter's and the done marker's;
 * IsDone reads both and MarkDone writes only the marker. Progress lives in the store, not in the
 * check.
 */
#include "stats/StatisticCheckData.h"

#include "core/SaveKeys.h"
#include "platform/store/Store.h"

std::string_view StatisticTypeName(StatisticType type) {
    switch (type) {
        case StatisticType::Total: return "Total";
        case StatisticType::Run: return "Run";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when an
    // enumerator is added but not named here.
    return "";
}

std::string_view StatisticCategoryName(StatisticCategory category) {
    switch (category) {
        case StatisticCategory::DirectionChange: return "DirectionChange";
        case StatisticCategory::ShardCollect: return "ShardCollect";
        case StatisticCategory::StarCount: return "StarCount";
        case StatisticCategory::TimesPlayed: return "TimesPlayed";
        case StatisticCategory::LevelComplete: return "LevelComplete";
        case StatisticCategory::LevelUnlock: return "LevelUnlock";
        case StatisticCategory::PowerUpPurchase: return "PowerUpPurchase";
        case StatisticCategory::Score: return "Score";
        case StatisticCategory::AvoidObject: return "AvoidObject";
        case StatisticCategory::AvoidStar: return "AvoidStar";
        case StatisticCategory::RewardClaim: return "RewardClaim";
        case StatisticCategory::Revive: return "Revive";
        case StatisticCategory::ReviveShard: return "ReviveShard";
        case StatisticCategory::ReviveAd: return "ReviveAd";
        case StatisticCategory::AdWatch: return "AdWatch";
        case StatisticCategory::LevelLose: return "LevelLose";
    }
    return "";
}

std::string StatisticCheckData::GetKey(std::string_view preKey) const {
    return std::string(preKey) +
           SaveKeys::Statistic(StatisticTypeName(statisticType), StatisticCategoryName(category));
}

std::string StatisticCheckData::GetDoneKey(std::string_view preKey) const {
    return std::string(preKey) + SaveKeys::StatisticDone(StatisticTypeName(statisticType),
                                                         StatisticCategoryName(category));
}

bool StatisticCheckData::IsDone(const Store& store, std::string_view preKey) const {
    if (store.GetInt(GetKey(preKey), 0) >= target) return true;
    const std::string doneKey = GetDoneKey(preKey);
    // Say a Run check with target 50 was marked and the next run set the counter to 0: the marker
    // 50 still satisfies it, and a target of 30, but not one of 80.
    return store.HasKey(doneKey) && store.GetInt(doneKey) >= target;
}

void StatisticCheckData::MarkDone(Store& store, std::string_view preKey) const {
    const std::string doneKey = GetDoneKey(preKey);
    // The marker only rises: with 100 stored, marking 50 changes nothing and marking 200 replaces
    // it. The counter is not looked at here, so call this only for a check that has been reached.
    if (store.HasKey(doneKey) && store.GetInt(doneKey) >= target) return;
    store.SetInt(doneKey, target);
}
