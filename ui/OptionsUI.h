#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// The options screen: music, sound effects and deleting all data.
class OptionsUI : public Behaviour<OptionsUI> {
  public:
    static inline Event<OptionsUI> OnDeleteData{"OptionsUI.OnDeleteData"};
    static inline Event<OptionsUI> OnOptionsUpdate{"OptionsUI.OnOptionsUpdate"};
};
