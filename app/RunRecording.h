#pragma once

#include <functional>
#include <vector>

#include "platform/replay/Replay.h"
#include "platform/replay/RunArchive.h"
#include "platform/replay/RunRecorder.h"

class Scene;
class InGameScore;

// Where the game's runs meet the recorder: a run starts at OnGameStart and ends at the next
// OnGameExit or OnGameStart (a restart) or with the launch, with the score it had last; each
// ended run goes into the saved state's archive as the launch up to its end. It only listens:
// its listeners come after the game's and change nothing, so a run plays the same recorded
// or not.
class RunRecording {
  public:
    // `score` may be null (no score, every run scores 0). The archive is attached to the
    // scene's store until this goes, which must be before the store.
    RunRecording(Scene& scene, InGameScore* score, Replay launchStart);
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // An input the simulation takes before its next step.
    void Input(Replay::Input::Kind kind, Vec2 reference = {});
    void AfterStep();
    // The launch ends, and a run still open with it.
    void Finish();

    Replay Launch() const;
    const std::vector<Replay::Run>& Runs() const { return recorder.Runs(); }
    const RunArchive& Archive() const { return archive; }

    // Told of each run's start, and of each kept run with its launch up to the run's end
    // (whose last run it is): how the online provider hears of them. Neither may change the game.
    std::function<void()> onRunStart;
    std::function<void(const Replay&, const std::string& encoded)> onRunKept;

  private:
    void RunStarted();
    void RunLeft();
    void ScoreHandedOver(int total);
    void Close();

    Scene& scene;
    InGameScore* score;
    RunRecorder recorder;
    RunArchive archive;
    long long lastScore = 0;
};
