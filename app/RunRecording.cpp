#include "app/RunRecording.h"

#include "core/GameStateManager.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "progress/InGameScore.h"

RunRecording::RunRecording(Scene& scene, InGameScore* score, Replay launchStart)
    : scene(scene), score(score), recorder(std::move(launchStart)) {
    scene.store().Attach(archive);
    GameStateManager::OnGameStart.Subscribe(this, &RunRecording::RunStarted);
    GameStateManager::OnGameExit.Subscribe(this, &RunRecording::RunLeft);
    InGameScore::OnGetScore.Subscribe(this, &RunRecording::ScoreHandedOver);
}

RunRecording::~RunRecording() {
    GameStateManager::OnGameStart.Unsubscribe(this, &RunRecording::RunStarted);
    GameStateManager::OnGameExit.Unsubscribe(this, &RunRecording::RunLeft);
    InGameScore::OnGetScore.Unsubscribe(this, &RunRecording::ScoreHandedOver);
    scene.store().Detach(archive);
}

void RunRecording::Input(Replay::Input::Kind kind, Vec2 reference) {
    recorder.Input(scene.FrameCount(), kind, reference);
}

void RunRecording::AfterStep() {
    if (recorder.RunOpen() && score) lastScore = score->TotalScore();
}

void RunRecording::Finish() {
    AfterStep();
    Close();
}

Replay RunRecording::Launch() const { return recorder.Launch(scene.FrameCount()); }

// A restart starts the next run straight from the end screen: the last one ends here, with the
// score it ended with (the new run's has already been reset by now).
void RunRecording::RunStarted() {
    Close();
    const LevelInfo* level = LevelSpawner::i ? LevelSpawner::i->curLevelInfo : nullptr;
    recorder.StartRun(level ? level->name : std::string(), scene.FrameCount());
    lastScore = 0;
    if (onRunStart) onRunStart();
}

void RunRecording::RunLeft() { Close(); }

// Leaving a run hands its score to the statistics just before it is reset.
void RunRecording::ScoreHandedOver(int total) {
    if (recorder.RunOpen()) lastScore = total;
}

void RunRecording::Close() {
    std::optional<Replay> run = recorder.EndRun(scene.FrameCount(), lastScore);
    if (!run) return;
    if (run->steps > Replay::maxSteps) {
        Log::Write("Recording: a launch of over a week cannot be replayed; the run is not kept");
        return;
    }
    std::string encoded = run->Encode();
    if (onRunKept) onRunKept(*run, encoded);
    archive.Add(run->runs.back().level, run->runs.back().score, std::move(encoded));
}
