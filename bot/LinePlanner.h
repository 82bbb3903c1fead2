#pragma once

#include <vector>

#include "bot/Playthrough.h"

// Finds the cat's line through a recorded play by dynamic programming over the frames: the
// cat's state (path parameter, direction, held or not) after every frame, reached from the
// state before by one of the player's inputs in that frame (none, press, release, tap). A
// state is allowed when the cat's body keeps `margin` away from every hazard and its pickup
// radius keeps clear of every mine (touching one arms it); among the allowed lines it takes
// the one with the most pickups, then the most room, then the fewest inputs.
//
// The field does not depend on the player until the cat is hit (a hit shakes the screen,
// which draws random numbers the spawners would otherwise draw), so up to the recording's
// first hit the plan is exact but for the rounding of the path parameter, which the margin
// covers. Past it the plan is a guess that the next recording corrects.
class LinePlanner {
  public:
    struct Plan {
        std::vector<BotAction> actions;
        long deadFrame = -1;  // when no line survives: the first frame without an allowed state
        long lastFrame = -1;  // the last frame planned
    };

    // Plans frames `from` .. `to` of `played`; the state before `from` is the recorded one.
    static Plan Find(const Playthrough::Result& played, long from, long to, float margin);
};
