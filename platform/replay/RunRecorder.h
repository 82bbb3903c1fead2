#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/replay/Replay.h"

// Records a launch as it is played: the inputs, each at its step, and the runs within it.
// Room for inputs is made ahead, at launch and at every run's start, so that a run in play
// never allocates for its recording.
class RunRecorder {
  public:
    // Inputs a run may bring before its recording has to grow: hours of tapping.
    static constexpr size_t inputsAhead = 16384;

    // `launch` holds what the launch started from (seed, data, day, saved state, ...).
    explicit RunRecorder(Replay launch);

    void Input(uint64_t step, Replay::Input::Kind kind, Vec2 position = {});
    void StartRun(std::string level, uint64_t step);
    bool RunOpen() const { return open.has_value(); }
    // Closes the open run: the launch up to `step`, whose last run is this one.
    std::optional<Replay> EndRun(uint64_t step, long long score);
    // The launch up to `step`, with the runs closed so far.
    Replay Launch(uint64_t step) const;
    const std::vector<Replay::Run>& Runs() const { return launch.runs; }

  private:
    Replay launch;
    std::optional<Replay::Run> open;
};
