#pragma once

#include <cstdint>

// Decides how long the frame loop sleeps after presenting, from what presenting measurably
// did rather than from what the renderer claims: some renderers report vsync and return at
// once (SDL's software renderer on X11 does), a minimised window stops waiting, and a display
// faster than the target rate waits too little. Either way the game must not draw frames
// nobody sees.
//
// A frame "waited for the display" when presenting took a good part of the target period and
// the frame as a whole (work and presenting, without the sleep) lasted about one period. Only
// frames that were not followed by a sleep can show that, so:
// - while the display paces the game, nothing sleeps and every frame is checked; a few frames
//   in a row that did not wait switch to sleeping;
// - while sleeping, a few frames every couple of seconds are left unslept as a probe; when
//   most of them waited, the display paces the game again.
// It starts with a probe.
class FramePacer {
  public:
    // 0 or less: the common 60 frames a second of a phone display.
    void SetTargetFrameRate(int framesPerSecond);
    double TargetPeriod() const { return period; }

    // One frame is done: `frameSeconds` from its start to the end of presenting, of which
    // `presentSeconds` went into presenting. Returns the seconds to sleep before the next.
    double FrameDone(double frameSeconds, double presentSeconds);
    bool DisplayPaces() const { return displayPaces; }

    static constexpr int probeFrames = 8;
    static constexpr int framesBetweenProbes = 120;
    static constexpr int missesToSleep = 4;

  private:
    bool Waited(double frameSeconds, double presentSeconds) const;

    double period = 1.0 / 60;
    bool displayPaces = false;
    int probeLeft = probeFrames;  // unslept frames still to measure in this probe
    int probeWaited = 0;
    int untilProbe = 0;  // slept frames until the next probe
    int misses = 0;      // frames in a row that did not wait, while the display paces
};
