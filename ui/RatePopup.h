#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

class Label;
class Screen;

// The rate prompt and its one-time shard reward. It opens by itself once in the game's life:
// when the first run that reached the level's end is left for the main menu. The reward is
// booked when the services bridge announces a rating, once ever.
class RatePopup : public Behaviour<RatePopup> {
  public:
    static inline Event<RatePopup> OnRateRewardGiven{"RatePopup.OnRateRewardGiven"};
    static inline Event<RatePopup, int> OnRateRewardGivenAmount{
        "RatePopup.OnRateRewardGivenAmount"};

    static constexpr const char* alreadyRatedText = "rate.already";  // a string table key

    int rateShardReward = 50;
    Label* rateDialogue = nullptr;
    std::string rateText;  // a string table key or text; "%" stands for the reward

    void Open();
    void Close();

  protected:
    void OnCreate() override;

  private:
    void GetFirstLevelComplete();
    void ApplyRateReward();

    Screen* rateCanvas = nullptr;
};
