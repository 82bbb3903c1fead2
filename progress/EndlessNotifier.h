#pragma once

#include <string>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Announces the start of the endless part of a run.
class EndlessNotifier : public Behaviour<EndlessNotifier> {
  public:
    static inline Event<EndlessNotifier> OnEndlessStart{"EndlessNotifier.OnEndlessStart"};
    static inline Event<EndlessNotifier, std::string> OnLevelToEndless{
        "EndlessNotifier.OnLevelToEndless"};
};
