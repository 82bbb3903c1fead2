#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataFault.h"

class Window;

// The end of a launch that found broken data files: each fault goes to standard error, and
// a window, when there is one, shows a plain screen with the same lines until the player
// closes it (or the frame budget of a timed run is spent). The scene is never started.
class LaunchFailure {
  public:
    // Returns the exit status, DataFault::launchFailureStatus. `screenshotFile` saves the
    // screen as a PNG once it is drawn, as it does for the game.
    static int Report(const std::vector<DataFault>& faults, Window* window,
                      std::optional<long> frames, const std::string& screenshotFile);
    // The text the screen shows.
    static std::string ScreenText(const std::vector<DataFault>& faults);
};
