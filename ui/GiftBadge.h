#pragma once

#include "platform/scene/Component.h"

class Image;
enum class Menu : int32_t;

// The dot on the main menu's gift button while today's reward is still to be taken. The claim
// can only change at a claim, at a launch and when all data is deleted, so it is looked at then.
class GiftBadge : public Behaviour<GiftBadge> {
  public:
    Image* badge = nullptr;

  protected:
    void OnCreate() override;

  private:
    void Refresh();
    void Refresh(Menu menu);
};
