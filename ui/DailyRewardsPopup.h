#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The daily shard reward.
class DailyRewardsPopup : public Behaviour<DailyRewardsPopup> {
  public:
    static inline Event<DailyRewardsPopup> OnClaim{"DailyRewardsPopup.OnClaim"};
    static inline Event<DailyRewardsPopup, int> OnClaimAmount{"DailyRewardsPopup.OnClaimAmount"};
};
