#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Pauses and resumes the game through the global time scale. Everything on scaled time
// (navigators, tweens, waits, scrolling) stands still while it is 0. The four run events
// set it back to 1 without announcing it.
class TimePauser : public Behaviour<TimePauser> {
  public:
    static inline Event<TimePauser> OnPause{"TimePauser.OnPause"};
    static inline Event<TimePauser> OnUnpause{"TimePauser.OnUnpause"};

    void PauseToggle();

  protected:
    void OnCreate() override;

  private:
    void StartTime();
};
