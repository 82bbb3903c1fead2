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
#include "platform/time/FramePacer.h"
#include "scene/GameScene.h"

class Scene;
class Window;
class OffscreenTarget;
class UiSystem;
class FrameRenderer;
class DataFolderLock;

// The running game: the scene, its saved state, the window (unless headless) and the frame
// loop. One frame: platform events and due script actions go to the UI, then the scene steps,
// then the frame is drawn and presented (headless: drawn once at the end, for a screenshot).
class Game {
  public:
    // `script` may be empty. Without a display a windowed game cannot start: check Ready().
    Game(const CommandLine& options, std::optional<InputScript> script);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool Ready() const { return ready; }
    // Runs frames until the frame budget is spent or the player quits; returns the exit code.
    int Run();
    // One frame of Run(), without its pacing: platform events and due script actions, the
    // scene step, the drawing. False when the player quit instead. Tools that play the game
    // frame by frame (the bot) step it here, so they run exactly what Run() runs.
    bool Step(float dt);

    Scene& GetScene() { return *scene; }
    const GameScene& Refs() const { return refs; }

  private:
    // One frame of Run() at its real (or fixed) time, with the pacing; false once the frame
    // budget is spent or the player quits.
    bool TimedFrame();
    void PumpEvents();
    void ApplyScript();
    void Dispatch(const InputCommand& command);
    // Down and up at the object's centre; with `hold`, down only, until Release.
    void Click(const std::string& objectName, int line, bool hold = false);
    void Release();
    void SurfaceDown();
    void SurfaceUp();
    // Sleeps to the target frame rate unless presenting was seen to wait for the display.
    void Pace(double frameStartSeconds, double presentStartSeconds);
    bool SaveScreenshot();
    bool CloseTrace();  // false, on the log, when the trace could not be written whole

    CommandLine options;
    std::optional<InputScript> script;
    // Held from before the store opens until after it has closed.
    std::unique_ptr<DataFolderLock> lock;
    std::string lockError;
    std::unique_ptr<Scene> scene;
    GameScene refs;
    std::unique_ptr<OutputFile> trace;
    // Drawing pieces, in the order they must go: what uses a renderer before the renderer.
    std::unique_ptr<Window> window;
    std::unique_ptr<OffscreenTarget> offscreen;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<FrameRenderer> drawer;

    std::unique_ptr<BackAction> back;
    InputTranslator translator;
    FramePacer pacer;
    double presentStart = 0;  // when the last frame began to present, for the pacing
    std::vector<InputCommand> commands;
    std::optional<Vec2> surfacePress;  // where a press on the input surface went down
    std::optional<Vec2> heldPress;     // where a scripted press on a UI object went down
    long framesRun = 0;
    double lastFrameStart = 0;
    bool quit = false;
    bool ready = false;
};
