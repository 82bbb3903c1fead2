#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Counts play statistics per run and in total and announces reached achievements.
class StatisticsManager : public Behaviour<StatisticsManager> {
  public:
    static inline Event<StatisticsManager, std::string> OnUnlockOnlineAchievement{
        "StatisticsManager.OnUnlockOnlineAchievement"};
};
