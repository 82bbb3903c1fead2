#pragma once

#include "platform/scene/Component.h"

class UnlockToast;

// Achievement banners wait while a run is on: at the top of the screen they would cover the
// shard counter and the pause button just when the player needs them. They come once the run
// ends or is left.
class RunToastHold : public Behaviour<RunToastHold> {
  public:
    UnlockToast* toast = nullptr;

  protected:
    void OnCreate() override;

  private:
    void Hold();
    void Release();
};
