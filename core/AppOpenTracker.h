#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Records that the game has been opened and announces every launch (and every fresh start
// after all data is deleted) through OnFirstAppOpen; the services bridge reports the
// first-open achievement from it.
class AppOpenTracker : public Behaviour<AppOpenTracker> {
  public:
    static inline Event<AppOpenTracker> OnFirstAppOpen{"AppOpenTracker.OnFirstAppOpen"};

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    void OpenApp();
};
