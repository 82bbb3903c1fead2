#pragma once

#include <cstdint>

// The game's clock. Every frame starts with Advance(realDelta): the frame time is the real
// delta, capped so that a hitch cannot tunnel objects through each other, times the time
// scale. Game time sums the scaled frame times, so a paused game (scale 0) stands still.
class Time {
  public:
    void Advance(float realDelta);

    float FrameTime() const { return frameTime; }         // scaled seconds of this frame
    float UnscaledFrameTime() const { return unscaled; }  // capped real seconds of this frame
    double GameTime() const { return gameTime; }          // scaled seconds since launch
    double RealTime() const { return realTime; }

    float timeScale = 1;
    int targetFrameRate = -1;  // -1: the display's rate, or 60 where presenting does not wait
    float maxFrameTime = 0.1f;

  private:
    float frameTime = 0;
    float unscaled = 0;
    double gameTime = 0;
    double realTime = 0;
};
