#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The one bridge to the video-ads and game-services SDKs.
class APICaller : public Behaviour<APICaller> {
  public:
    static inline Event<APICaller> OnRate{"APICaller.OnRate"};
    static inline Event<APICaller> OnWatchAd{"APICaller.OnWatchAd"};
    static inline Event<APICaller> OnReviveAd{"APICaller.OnReviveAd"};
    static inline Event<APICaller> OnAdForShardAd{"APICaller.OnAdForShardAd"};
    static inline Event<APICaller, int> OnAdForShardAdAmount{"APICaller.OnAdForShardAdAmount"};

    // Plays a revive video; a video watched to its end raises OnReviveAd.
    void ReviveAd();
    // The player chose to rate the game (the rate prompt books its reward). Opens no page.
    void Rate();
};
