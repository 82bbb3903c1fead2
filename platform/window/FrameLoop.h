#pragma once

#include <functional>

// Runs the game's frames. On a desktop it loops until the frame function says stop. In a
// browser a page must hand control back between frames, so each frame runs as the page's
// animation frame callback instead: Run() then never returns to its caller, and the display
// paces the frames (no wait of our own between them).
class FrameLoop {
  public:
    // `frame` runs once per frame; returning false ends the loop.
    static void Run(std::function<bool()> frame);
    // True where the host calls each frame at the display's refresh by itself.
    static constexpr bool PacedByHost() {
#if defined(__EMSCRIPTEN__) && !defined(NP_WEB_NODE)
        return true;
#else
        return false;
#endif
    }
};
