#pragma once

// Turns the real time between drawn frames into whole simulation steps of a fixed length, so
// that a run is the same run whatever the display's rate: at 60 Hz every frame takes one step,
// at 120 Hz every other frame does, and a slow frame takes several. What a frame brings is
// capped (the game clock's maxFrameTime), so a hitch costs at most that much catching up.
//
// Measured frame times wobble around the display's period; a step falls due a little early
// (up to an eighth of a step) and the difference is carried, so a 60 Hz display that measures
// 16.5 ms and then 16.8 ms takes one step every frame instead of none, then two.
class StepClock {
  public:
    static constexpr double stepSeconds = 1.0 / 60;
    static constexpr double earlyBy = stepSeconds / 8;

    // The steps due after a drawn frame that lasted `realSeconds`.
    int Advance(double realSeconds, double maxCatchUp);

  private:
    double owed = 0;  // real seconds not yet stepped; below 0 when a step came early
};
