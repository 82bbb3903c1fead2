#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class GameObject;
class Label;
class Screen;

// The daily shard reward. The day is compared once, when the popup is created at launch:
// a launch on another day than the last one (by the device's short-date text) forgets the
// claim, so a game left running past midnight keeps the day it was launched on. While the
// reward is claimable, claiming is the only way out of the popup.
class DailyRewardsPopup : public Behaviour<DailyRewardsPopup> {
  public:
    static inline Event<DailyRewardsPopup> OnClaim{"DailyRewardsPopup.OnClaim"};
    static inline Event<DailyRewardsPopup, int> OnClaimAmount{"DailyRewardsPopup.OnClaimAmount"};

    int rewardAmount = 50;
    std::string rewardAllowedText;    // string table keys or texts; "%" stands for the amount
    std::string rewardUnallowedText;  // today's reward is taken
    Label* rewardText = nullptr;
    GameObject* claimButtonObject = nullptr;
    GameObject* closeButtonObject = nullptr;

    // Today's reward has not been taken yet.
    bool Claimable() const;

    void Open();
    void GetReward();
    void Close();

  protected:
    void OnCreate() override;

  private:
    Screen* canvas = nullptr;
};
