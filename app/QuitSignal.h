#pragma once

// SIGTERM and SIGINT end the game the way closing the window does: the frame loop finishes
// its frame, then the outputs are written, the store commits and the trace is closed.
// A window's event queue also reports them as a quit; a headless run has only this.
class QuitSignal {
  public:
    static void Install();
    static bool Requested();
    // For tests: as if a signal had come (or forget that one did).
    static void Set(bool requested);
};
