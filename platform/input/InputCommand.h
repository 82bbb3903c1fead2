#pragma once

#include "platform/math/Vec.h"

// What a platform event means to the game, once the window's details are taken out.
struct InputCommand {
    enum class Kind {
        PointerDown,  // a press at `position`
        PointerMove,  // the pressed pointer moved to `position`
        PointerUp,    // the press ended at `position`
        SurfaceDown,  // a press on the game's input surface, wherever that is (the Space key)
        SurfaceUp,
        Back,        // the Escape key or a phone's back button
        Background,  // the app lost the player's attention: focus, minimised, backgrounded
        Quit,
    };
    Kind kind;
    Vec2 position;  // output pixels; only for the pointer kinds
    friend bool operator==(const InputCommand&, const InputCommand&) = default;
};
