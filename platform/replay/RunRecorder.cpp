#include "platform/replay/RunRecorder.h"

RunRecorder::RunRecorder(Replay launchStart) : launch(std::move(launchStart)) {
    launch.inputs.reserve(inputsAhead);
    launch.runs.reserve(64);
}

void RunRecorder::Input(uint64_t step, Replay::Input::Kind kind, Vec2 position) {
    launch.inputs.push_back({static_cast<uint32_t>(step), kind, position});
}

void RunRecorder::StartRun(std::string level, uint64_t step) {
    // Half the room left is still an hour of tapping; less grows it here, not in play.
    if (launch.inputs.capacity() - launch.inputs.size() < inputsAhead / 2)
        launch.inputs.reserve(launch.inputs.size() + inputsAhead);
    open = Replay::Run{std::move(level), step, step, 0};
}

std::optional<Replay> RunRecorder::EndRun(uint64_t step, long long score) {
    if (!open) return std::nullopt;
    open->lastStep = step;
    open->score = score;
    launch.runs.push_back(std::move(*open));
    open.reset();
    return Launch(step);
}

Replay RunRecorder::Launch(uint64_t step) const {
    Replay copy = launch;  // the copy takes the inputs so far, not the room made ahead
    copy.steps = step;
    return copy;
}
