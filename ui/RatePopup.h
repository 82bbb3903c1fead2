#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The rate prompt and its one-time shard reward.
class RatePopup : public Behaviour<RatePopup> {
  public:
    static inline Event<RatePopup> OnRateRewardGiven{"RatePopup.OnRateRewardGiven"};
    static inline Event<RatePopup, int> OnRateRewardGivenAmount{
        "RatePopup.OnRateRewardGivenAmount"};
};
