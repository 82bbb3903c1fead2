#pragma once

#include "platform/events/Event.h"
#include "platform/scene/Component.h"

// Turns touches on the game's input surface into OnHold (finger down) and OnInput (finger up).
class InputManager : public Behaviour<InputManager> {
public:
    static inline Event<InputManager> OnHold{"InputManager.OnHold"};
    static inline Event<InputManager> OnInput{"InputManager.OnInput"};
};
