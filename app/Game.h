#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/BackAction.h"
#include "app/CommandLine.h"
#include "platform/device/OutputFile.h"
#include "platform/input/InputCommand.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputTranslator.h"
#include "platform/math/Vec.h"
#include "platform/render/PlayField.h"
#include "platform/replay/Replay.h"
#include "platform/time/FramePacer.h"
#include "platform/time/StepClock.h"
#include "platform/ui/ScreenLayout.h"
#include "scene/GameScene.h"

class Scene;
class Window;
class OffscreenTarget;
class UiSystem;
class FrameRenderer;
class Screen;
class DataFolderLock;
class RunRecording;
class OnlineGameServices;
class SpectatorRun;
class WatchOverlay;

// The running game: the scene, its saved state, the window (unless headless) and the frame
// loop. One frame: platform events go to the UI, then the scene takes the steps due (each
// after the script actions due by then), then the frame is drawn and presented (headless:
// drawn once at the end, for a screenshot).
//
// The scene steps at a fixed time step: --dt's, else StepClock's 60 a second, taken as the
// real time between drawn frames brings them (headless without --dt: one step per frame).
// Every input reaches the UI through Input(), which records it at its step: a launch is then
// its start (seed, day, saved state, ...) and these inputs, which a replay plays back.
class Game {
  public:
    // `script` may be empty. Without a display a windowed game cannot start: check Ready().
    // With `replay` the game plays that launch instead of the player's input, on a saved
    // state in memory made from the one it started from; the caller has checked its data.
    // A `spectator` (a replay watched while the player's game waits, see SpectatorRun) draws
    // in `sharedWindow`, the player's, unless headless; it leaves the sound card, the page's
    // hooks and the opener to the player's game, starts drawing where the replay's last run
    // starts, shows the watched touches and leaves on Back or its Leave button.
    Game(const CommandLine& options, std::optional<InputScript> script,
         std::optional<Replay> replay = std::nullopt, Window* sharedWindow = nullptr,
         bool spectator = false);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Ready() const { return ready; }
    // Runs frames until the frame budget is spent or the player quits; returns the exit code.
    int Run();
    // Plays the whole replay it was made with, as Run() does but without any output, and gives
    // the runs the simulation played: what the online service's verifier compares with a claim.
    std::vector<Replay::Run> PlayReplay();
    // One frame of Run(), without its pacing: platform events and due script actions, the
    // scene step, the drawing. False when the player quit instead. Tools that play the game
    // frame by frame (the bot) step it here, so they run exactly what Run() runs.
    bool Step(float dt);
    // One frame of Run() at its real (or fixed) time, with the pacing; false once the frame
    // budget is spent, the player quits or a spectator leaves.
    bool TimedFrame();
    // A platform event, as the window gives it.
    void Dispatch(const InputCommand& command);
    // Plays an encoded replay (a kept best run, one downloaded from a board) as a spectator
    // run once this frame is over, the player's game waiting meanwhile. Ignored in a replay.
    void Watch(std::string replay);
    bool Quitting() const { return quit; }
    bool Watching() const { return watching != nullptr; }
    // What the spectator shows over the run; null unless this is one.
    const WatchOverlay* Overlay() const { return overlay.get(); }

    Scene& GetScene() { return *scene; }
    const GameScene& Refs() const { return refs; }
    // The runs of this launch so far, and the whole launch (what --record writes).
    const std::vector<Replay::Run>& RecordedRuns() const;
    Replay RecordedLaunch() const;

  private:
    // Platform events, then `steps` steps of `dt`, then the drawing (unless not `draw`).
    bool Frame(float dt, int steps, bool draw = true);
    // What a launch starts from, for its recording; from the replay when there is one.
    Replay LaunchStart(uint32_t seed) const;
    void StartFromReplay();
    void ApplyReplay();
    // Records an input and gives it to the UI (pointer kinds: reference pixels).
    void Input(Replay::Input::Kind kind, Vec2 reference = {});
    void Pointer(Replay::Input::Kind kind, Vec2 px);
    // Prints the replayed runs' scores; 1 when they are not the recorded ones (a replay
    // stopped before its end, by --frames or the window, is not compared).
    int ReportReplay() const;
    void PumpEvents();
    // Lays the UI out on the output as it is now (size, safe area) and records a new shape.
    void FollowOutput(int width, int height);
    // On a touch screen held sideways: the turn-your-phone card over a paused game.
    void FollowTurn();
    void ApplyScript();
    // A watch asked for from the level card, begun between frames (never inside the click).
    void StartWatching();
    // Down and up at the object's centre; with `hold`, down only, until Release.
    void Click(const std::string& objectName, int line, bool hold = false);
    void Release();
    void SurfaceDown();
    void SurfaceUp();
    // Sleeps to the target frame rate unless presenting was seen to wait for the display.
    void Pace(double frameStartSeconds, double presentStartSeconds);

  public:
    // The drawn frame into the --screenshot file (headless: drawn offscreen first).
    bool SaveScreenshot();

  private:
    // Commits what is left, waiting a little for a file that cannot take it; false (and said
    // on the log, and to the player in a window) when something is left unsaved.
    bool SaveBeforeQuitting();
    static constexpr double quitSaveSeconds = 3;
    bool CloseTrace();  // false, on the log, when the trace could not be written whole

    CommandLine options;
    std::optional<InputScript> script;
    std::optional<Replay> replay;
    size_t nextReplayInput = 0;
    // Held from before the store opens until after it has closed.
    std::unique_ptr<DataFolderLock> lock;
    std::string lockError;
    std::unique_ptr<Scene> scene;
    GameScene refs;
    std::unique_ptr<OutputFile> trace;
    // Drawing pieces, in the order they must go: what uses a renderer before the renderer.
    std::unique_ptr<Window> ownWindow;
    Window* window = nullptr;  // the own one, or a spectator's shared one
    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<FrameRenderer> drawer;

    std::unique_ptr<BackAction> back;
    // After the scene (it listens to the scene's events) and gone before it.
    std::unique_ptr<RunRecording> recording;
    OnlineGameServices* online = nullptr;  // with a server address; owned by the scene
    float stepSeconds = static_cast<float>(StepClock::stepSeconds);
    StepClock stepClock;
    InputTranslator translator;
    FramePacer pacer;
    double presentStart = 0;  // when the last frame began to present, for the pacing
    std::vector<InputCommand> commands;
    std::optional<Vec2> surfacePress;  // where a press on the input surface went down
    std::optional<Vec2> heldPress;     // where a scripted press on a UI object went down
    // The screen's shape as last recorded (a replay: as last replayed), and the output's size.
    ScreenShape shownShape;
    Screen* turnCard = nullptr;  // made when first needed
    int outputWidth = PlayField::referenceWidth, outputHeight = PlayField::referenceHeight;
    long framesRun = 0;
    double lastFrameStart = 0;
    bool quit = false;
    bool ready = false;
    // A spectator: where its drawing starts (the steps before go by undrawn), its overlay, and
    // whether the viewer has left.
    bool spectator = false;
    uint64_t watchFrom = 0;
    std::unique_ptr<WatchOverlay> overlay;
    bool left = false;
    // The player's game: the replay asked for from the level card, and the one being watched.
    std::optional<std::string> watchAsked;
    std::unique_ptr<SpectatorRun> watching;
};
