#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <tuple>

#include "app/FrameRenderer.h"
#include "app/LaunchFailure.h"
#include "app/PageInspector.h"
#include "app/QuitSignal.h"
#include "app/RunDigest.h"
#include "app/RunRecording.h"
#include "app/SceneDump.h"
#include "app/SpectatorRun.h"
#include "app/StartChecks.h"
#include "app/WatchButton.h"
#include "app/WatchOverlay.h"
#include "core/SaveKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/device/Assets.h"
#include "platform/device/Date.h"
#include "platform/device/Log.h"
#include "platform/device/Vibration.h"
#include "platform/device/Web.h"
#include "platform/events/EventTrace.h"
#include "platform/online/OnlineGameServices.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PlayField.h"
#include "platform/render/Screenshot.h"
#include "platform/replay/DataHash.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/Store.h"
#include "platform/text/Strings.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebPage.h"
#include "platform/window/FrameLoop.h"
#include "platform/window/Window.h"
#include "scene/ServicesScene.h"
#include "ui/TurnPhoneCard.h"

namespace {
using Clock = std::chrono::steady_clock;

// Active, and the nearest screen above it is shown.
bool OnShownScreen(const GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    for (const GameObject* o = object; o; o = o->Parent())
        if (const Screen* screen = o->GetComponent<Screen>()) return screen->Shown();
    return false;
}

double Seconds() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
}  // namespace

Game::Game(const CommandLine& options, std::optional<InputScript> script,
           std::optional<Replay> replayed, Window* sharedWindow, bool spectator)
    : options(options),
      script(std::move(script)),
      replay(std::move(replayed)),
      spectator(spectator && replay) {
    uint32_t seed = 0;
    if (replay) {
        seed = replay->seed;
        StartFromReplay();
    } else {
        const std::filesystem::path dataDir = StartChecks::DataDirectory(options.dataDir);
        // A second copy leaves the store alone: not even opening it, which could checkpoint.
        lock = DataFolderLock::Acquire(dataDir, lockError);
        if (!lock) return;
        // Before the scene is built: the daily reward reads the date when it is created.
        if (options.today) Date::SetToday(options.today);
        if (options.dt) stepSeconds = static_cast<float>(*options.dt);
        seed =
            options.seed.value_or(static_cast<uint32_t>(Clock::now().time_since_epoch().count()));
        scene = std::make_unique<Scene>(seed);
        scene->SetStore(Store::Open(dataDir / DataFolderLock::storeFileName));
    }
    // Before the scene is built: its creation already writes to the saved state.
    Replay launchStart = LaunchStart(seed);
    // A headless run has no one to look at a browser: it only notes what would have opened.
    // Nor anyone holding the device: there is nothing to vibrate, the same on every machine.
    // A watched run borrows both from the player's game, which set them already.
    if (options.headless && !spectator) {
        Web::SetOpener([](const std::string& url) {
            Log::Write("Opening " + url);
            return true;
        });
        Vibration::SetMotor({[] { return false; }, [](int) { return false; }});
    }

    if (!options.traceFile.empty()) {
        std::string reason;
        trace = OutputFile::Open(options.traceFile, OutputFile::Shown::AtOnce, reason);
        if (!trace)
            Log::Write("Cannot write the event trace to " + options.traceFile + ": " + reason);
        Scene* s = scene.get();
        if (trace)
            EventTrace::SetRecorder([this, s](std::string_view name, std::string_view payload) {
                trace->Write(std::to_string(s->FrameCount()));
                trace->Write(" ");
                trace->Write(name);
                if (!payload.empty()) {
                    trace->Write(" ");
                    trace->Write(payload);
                }
                // Flushed per line: a reader (a page script, whoever looks after a crash) sees all.
                trace->Write("\n");
                trace->Flush();
            });
    }
    if (spectator && !options.headless) {
        window = sharedWindow;
        if (!window) return;
    } else if (!options.headless) {
        ownWindow = Window::Open(options.size ? options.size->width : 540,
                                 options.size ? options.size->height : 960,
                                 DrawingPath::Asked(options.renderer));
        window = ownWindow.get();
        if (!window) return;
        // Before the scene: the menu music starts as the scene does. Without a sound card
        // the game plays on in silence.
        AudioOutput::Open();
    }
    // Before the scene: its screens are built in the language in force.
    Strings::Use(!options.language.empty() ? options.language
                 : scene->store().HasKey(SaveKeys::Language)
                     ? scene->store().GetString(SaveKeys::Language, "")
                 : options.headless ? "en"
                                    : Strings::DeviceLanguage());
    refs = GameScene::Build(*scene);
    if (!refs.dataFaults.empty()) return;  // Run() reports them; the scene never starts
    if (refs.services.videoAds && launchStart.videoAnswer)
        refs.services.videoAds->answer = launchStart.videoAnswer == 1   ? ShowResult::Finished
                                         : launchStart.videoAnswer == 2 ? ShowResult::Skipped
                                                                        : ShowResult::Failed;
    if (refs.services.gameServices)
        refs.services.gameServices->offline = launchStart.servicesOffline;
    recording = std::make_unique<RunRecording>(*scene, refs.inGameScore, std::move(launchStart));
    // Every launch has it, replays too, so that a replay's scene is the one it was played in;
    // only the player's own game acts on it.
    WatchButton::Build(*scene, refs, recording->Archive(),
                       [this](const std::string& run) { Watch(run); });
    if (spectator) {
        if (GameObject* root = scene->FindActive("UI"))
            overlay = std::make_unique<WatchOverlay>(*scene, *root);
        if (!replay->runs.empty()) watchFrom = replay->runs.back().firstStep;
    }
    // A replay never goes online: it plays what was, and the service is not its business.
    const std::string server = options.server.empty() ? refs.onlineServer : options.server;
    if (!replay && !server.empty() && refs.apiCaller && refs.services.gameServices) {
        online =
            &ServicesScene::GoOnline(*scene, *refs.apiCaller, *refs.services.gameServices, server);
        recording->onRunStart = [o = online] { o->RunStarted(); };
        recording->onRunKept = [o = online](const Replay& launch, const std::string& encoded) {
            o->RunEnded(launch.runs.back().level, launch.runs.back().score, encoded, launch.seed,
                        launch.dataHash);
        };
    }
    ui = std::make_unique<UiSystem>(*scene);
    // Headless, the pointer lands on the reference screen itself (unless --size says another):
    // script positions and screenshots then agree pixel for pixel.
    if (options.size)
        std::tie(outputWidth, outputHeight) = std::tie(options.size->width, options.size->height);
    if (replay) ui->PinShape(shownShape);  // the recorded shape, whatever the output
    FollowOutput(outputWidth, outputHeight);
    if (window) drawer = std::make_unique<FrameRenderer>(window->Renderer(), *scene, *ui);
    back = std::make_unique<BackAction>(*scene, refs);
    scene->Start();
    ready = true;
    if (spectator) return;  // the page's hooks stay the player's game's
    // A browser may end a hidden page without another word: pause and commit while we can.
    WebPage::OnHidden([this] { Dispatch({InputCommand::Kind::Background, {}}); });
    // A link may open a tab only while the page handles the tap that pressed it, and the next
    // frame is too late: in a browser a finished tap goes to the UI at once, from that handler.
    // Nothing of the frame runs in between, so it is the next frame's first step done early.
    if (window) WebPage::OnTapEnd([this] { PumpEvents(); });
    WebPage::OnInspect([inspector = PageInspector(*scene, *ui)](std::string_view question) {
        return inspector.Answer(question);
    });
}

Game::~Game() {
    // A watched run ends before the game it was watched from: it put that game's world aside.
    watching.reset();
    if (!spectator) {
        WebPage::OnHidden(nullptr);
        WebPage::OnTapEnd(nullptr);
        WebPage::OnInspect(nullptr);
    }
    drawer.reset();
    ui.reset();
    offscreen.reset();
    ownWindow.reset();
    EventTrace::SetRecorder(nullptr);
    overlay.reset();
    recording.reset();
    scene.reset();          // the store commits what is left as it closes
    if (spectator) return;  // what follows is the player's game's, put back by SpectatorRun
    AudioOutput::Close();
    Web::SetOpener(nullptr);
    Vibration::SetMotor({});
    Date::SetToday(std::nullopt);
}

Replay Game::LaunchStart(uint32_t seed) const {
    if (replay) {
        Replay start = *replay;
        start.runs.clear();
        start.steps = 0;
        start.inputs.clear();
        return start;
    }
    Replay start;
    start.dataHash = DataHash::Of(Assets::Root());
    start.seed = seed;
    start.stepSeconds = stepSeconds;
    const Date today = Date::Today();
    start.year = today.year;
    start.month = today.month;
    start.day = today.day;
    start.videoAnswer = options.ads == "finished"  ? 1
                        : options.ads == "skipped" ? 2
                        : options.ads == "failed"  ? 3
                                                   : 0;
    start.servicesOffline = options.servicesOffline;
    scene->store().Visit(
        [&](const std::string& key, const long long* number, const std::string* text) {
            start.savedState.push_back(
                {key, text != nullptr, number ? *number : 0, text ? *text : std::string()});
        });
    return start;
}

// A replay plays on a copy of the saved state it started from, in memory: watching a run
// never touches the player's own saved state, and needs no lock on it.
void Game::StartFromReplay() {
    Date::SetToday(Date{replay->year, replay->month, replay->day});
    stepSeconds = replay->stepSeconds;
    scene = std::make_unique<Scene>(replay->seed);
    scene->SetStore(Store::InMemory());
    Store& store = scene->store();
    for (const Replay::SavedEntry& e : replay->savedState) {
        if (e.isText)
            store.SetString(e.key, e.text);
        else
            store.SetInt(e.key, e.number);
    }
}

const std::vector<Replay::Run>& Game::RecordedRuns() const { return recording->Runs(); }
Replay Game::RecordedLaunch() const { return recording->Launch(); }

int Game::Run() {
    if (!lock && !replay) {
        Log::Write("Cannot start: " + lockError);
        return 1;
    }
    if (!refs.dataFaults.empty())
        return LaunchFailure::Report(refs.dataFaults, window, options.frames,
                                     options.screenshotFile);
    if (!ready) {
        Log::Write("No window to play in; --headless runs the game without one");
        return 1;
    }
    // A step's worth back: the first drawn frame shows the scene once it has started.
    lastFrameStart = Seconds() - StepClock::stepSeconds;
    FrameLoop::Run([this] { return TimedFrame(); });
    int status = 0;
    // A launch may end while a run is watched: the screenshot is of what it shows, and the
    // player's game is back for the rest.
    const bool shotWatched = watching && !options.screenshotFile.empty();
    if (shotWatched && !watching->Watched().SaveScreenshot()) status = 1;
    watching.reset();
    recording->Finish();
    if (online) online->Flush(options.serverWaitSeconds);
    if (!options.recordFile.empty()) {
        std::string error;
        if (!recording->Launch().Save(options.recordFile, error)) {
            Log::Write(error);
            status = 1;
        }
    }
    if (replay && ReportReplay() != 0) status = 1;
    if (!shotWatched && !options.screenshotFile.empty() && !SaveScreenshot()) status = 1;
    if (!options.dumpSceneFile.empty() && !SceneDump::WriteFile(*scene, options.dumpSceneFile))
        status = 1;
    if (!options.digestFile.empty() && !RunDigest::WriteFile(*scene, options.digestFile))
        status = 1;
    if (!SaveBeforeQuitting() && status == 0) status = 4;
    if (!options.traceFile.empty() && !CloseTrace()) status = 1;
    return status;
}

std::vector<Replay::Run> Game::PlayReplay() {
    if (!replay || !ready) return {};
    scene->SetUnseen();  // no output: nothing that only shows needs to run
    while (TimedFrame()) {
    }
    recording->Finish();
    return recording->Runs();
}

// The last frame's changes have no next frame to be tried at: a lock or a full disk gets a
// few seconds to clear, and what still could not be written is said plainly, not dropped.
bool Game::SaveBeforeQuitting() {
    Store& store = scene->store();
    if (store.CommitWithin(quitSaveSeconds)) return true;
    std::string keys;
    for (const std::string& key : store.Unsaved()) keys += (keys.empty() ? "" : ", ") + key;
    const std::string message = "Not saved: the changes since the last save (" + keys +
                                ") could not be written to " + store.File().string() + " (" +
                                store.LastError() + ") and are lost";
    Log::Write(message);
    if (window)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Progress not saved", message.c_str(),
                                 nullptr);
    return false;
}

bool Game::TimedFrame() {
    if (options.frames && framesRun >= *options.frames) return false;
    framesRun++;
    if (watching) {
        const SpectatorRun::Outcome outcome = watching->Frame();
        if (outcome == SpectatorRun::Outcome::Watching) return true;
        watching.reset();
        Log::Write("Watching ended");
        if (outcome == SpectatorRun::Outcome::Quit) return false;
        // Back to where the player was, without the time spent watching.
        lastFrameStart = Seconds() - StepClock::stepSeconds;
        return true;
    }
    if (watchAsked) StartWatching();
    const double frameStart = Seconds();
    const double realSeconds = frameStart - lastFrameStart;
    lastFrameStart = frameStart;
    // A replay ends with its last step and the inputs that came after it.
    if (replay && scene->FrameCount() >= replay->steps) {
        ApplyReplay();
        return false;
    }
    int steps = 1;
    if (window && !options.dt) steps = stepClock.Advance(realSeconds, scene->time.maxFrameTime);
    if (replay) steps = std::min<uint64_t>(steps, replay->steps - scene->FrameCount());
    // The menus before the watched run go by undrawn, a slice per frame so the window answers.
    if (spectator && scene->FrameCount() < watchFrom) {
        constexpr uint64_t slice = 2000;
        return Frame(stepSeconds,
                     static_cast<int>(std::min(slice, watchFrom - scene->FrameCount())), false);
    }
    if (!Frame(stepSeconds, steps)) return false;
    WebPage::AfterFrame(scene->store().Commits());
    if (window) Pace(frameStart, presentStart);
    return true;
}

bool Game::Step(float dt) { return Frame(dt, 1); }

bool Game::Frame(float dt, int steps, bool draw) {
    if (window) PumpEvents();
    for (int i = 0; i < steps; i++) {
        ApplyScript();
        ApplyReplay();
        if (quit || left || QuitSignal::Requested()) return false;
        scene->Frame(dt);
        recording->AfterStep();
        if (overlay) overlay->AfterStep();
    }
    if (quit || left || QuitSignal::Requested()) return false;
    if (window && draw) {
        drawer->Draw();
        presentStart = Seconds();
        window->Present();
    }
    return true;
}

void Game::PumpEvents() {
    int w = 0, h = 0;
    window->OutputSize(w, h);
    translator.SetOutput(window->PixelsPerPoint(), w, h);
    // A resize moves the buttons before the next draw would tell the UI.
    FollowOutput(w, h);
    FollowTurn();
    SDL_Event event;
    commands.clear();
    while (SDL_PollEvent(&event)) translator.Translate(event, commands);
    for (const InputCommand& c : commands) Dispatch(c);
}

void Game::FollowOutput(int width, int height) {
    outputWidth = width;
    outputHeight = height;
    if (options.safeArea) {
        ui->SetSafeInsets(*options.safeArea);
    } else if (window) {
        const SafeInsets page = WebPage::SafeArea();  // fractions of the page
        ui->SetSafeInsets(
            {page.top * height, page.right * width, page.bottom * height, page.left * width});
    }
    ui->SetOutput(width, height);
    if (replay) return;  // its shape comes with its inputs
    using Kind = Replay::Input::Kind;
    const ScreenShape now = ui->Layout().shape;
    if (now.size != shownShape.size) Input(Kind::ScreenSize, now.size);
    if (now.left != shownShape.left || now.top != shownShape.top)
        Input(Kind::SafeTopLeft, {now.left, now.top});
    if (now.right != shownShape.right || now.bottom != shownShape.bottom)
        Input(Kind::SafeBottomRight, {now.right, now.bottom});
}

void Game::FollowTurn() {
    if (replay) return;
    const bool sideways = WebPage::TouchScreen() && ui->Layout().Landscape();
    if (sideways == (turnCard && turnCard->Shown())) return;
    if (!sideways) {
        turnCard->Hide();  // the run stays paused: the player resumes it from the pause box
        return;
    }
    if (!turnCard)
        if (GameObject* root = scene->FindActive("UI"))
            turnCard = &TurnPhoneCard::Build(*scene, *root);
    if (!turnCard) return;
    turnCard->Show();
    // Paused as when the page is hidden: the run waits for the player to turn back.
    Dispatch({InputCommand::Kind::Background, {}});
}

void Game::ApplyScript() {
    if (!script) return;
    for (const ScriptAction& action : script->TakeDue(scene->time.RealTime())) {
        switch (action.kind) {
            case ScriptAction::Kind::Click: Click(action.target, action.line); break;
            case ScriptAction::Kind::Press: Click(action.target, action.line, true); break;
            case ScriptAction::Kind::Release: Release(); break;
            case ScriptAction::Kind::Down: SurfaceDown(); break;
            case ScriptAction::Kind::Up: SurfaceUp(); break;
            case ScriptAction::Kind::Key:
                if (action.target == "escape") {
                    Dispatch({InputCommand::Kind::Back, {}});
                } else {
                    SurfaceDown();
                    SurfaceUp();
                }
                break;
        }
    }
}

void Game::Dispatch(const InputCommand& c) {
    using Kind = InputCommand::Kind;
    if (watching) {  // the page's hooks reach the player's game: the watched one takes them
        watching->Watched().Dispatch(c);
        return;
    }
    // A replay is watched, not played: only closing the window reaches it, and a spectator's
    // way out; the viewer's touches never reach the watched game.
    if (replay) {
        if (c.kind == Kind::Quit) quit = true;
        if (spectator &&
            (c.kind == Kind::Back || (c.kind == Kind::PointerUp && overlay &&
                                      overlay->LeaveAt(ui->ToReference(c.position), *ui))))
            left = true;
        return;
    }
    // The card takes every touch and key while it is up, without a word to the game.
    if (turnCard && turnCard->Shown() && c.kind != Kind::Quit && c.kind != Kind::Background) return;
    switch (c.kind) {
        case Kind::PointerDown: Pointer(Replay::Input::Kind::PointerDown, c.position); break;
        case Kind::PointerMove: Pointer(Replay::Input::Kind::PointerMove, c.position); break;
        case Kind::PointerUp: Pointer(Replay::Input::Kind::PointerUp, c.position); break;
        case Kind::SurfaceDown: SurfaceDown(); break;
        case Kind::SurfaceUp: SurfaceUp(); break;
        case Kind::Back: Input(Replay::Input::Kind::Back); break;
        case Kind::Background: Input(Replay::Input::Kind::Background); break;
        case Kind::Quit: quit = true; break;
    }
}

void Game::ApplyReplay() {
    if (!replay) return;
    const std::vector<Replay::Input>& inputs = replay->inputs;
    for (; nextReplayInput < inputs.size() && inputs[nextReplayInput].step <= scene->FrameCount();
         nextReplayInput++)
        Input(inputs[nextReplayInput].kind, inputs[nextReplayInput].position);
}

void Game::Pointer(Replay::Input::Kind kind, Vec2 px) { Input(kind, ui->ToReference(px)); }

// Recorded once the UI has taken it: an input that ends a run (a click on Retry) is then not
// part of that run's recording, whose replay ends where the run ended.
void Game::Input(Replay::Input::Kind kind, Vec2 reference) {
    using Kind = Replay::Input::Kind;
    switch (kind) {
        case Kind::PointerDown: ui->PointerDownAt(reference); break;
        case Kind::PointerMove: ui->PointerMoveAt(reference); break;
        case Kind::PointerUp: ui->PointerUpAt(reference); break;
        case Kind::Back:
            if (back->Press() == BackAction::Outcome::Quit) quit = true;
            break;
        case Kind::Background:
            back->LeaveApp();
            // A phone may end a backgrounded app without another word.
            scene->store().Commit();
            break;
        case Kind::ScreenSize: shownShape.size = reference; break;
        case Kind::SafeTopLeft:
            std::tie(shownShape.left, shownShape.top) = std::tie(reference.x, reference.y);
            break;
        case Kind::SafeBottomRight:
            std::tie(shownShape.right, shownShape.bottom) = std::tie(reference.x, reference.y);
            break;
    }
    if (overlay && kind <= Kind::PointerUp) overlay->Touch(kind, reference, *ui);
    if (replay && kind >= Kind::ScreenSize) {
        ui->PinShape(shownShape);
        ui->SetOutput(outputWidth, outputHeight);
    }
    recording->Input(kind, reference);
}

int Game::ReportReplay() const {
    const std::vector<Replay::Run>& played = recording->Runs();
    for (size_t i = 0; i < played.size(); i++)
        std::printf("Run %zu, %s: score %lld\n", i + 1, played[i].level.c_str(), played[i].score);
    std::printf("Score %lld\n", played.empty() ? 0 : played.back().score);
    if (scene->FrameCount() < replay->steps) {
        std::printf("Stopped at step %llu of %llu\n",
                    static_cast<unsigned long long>(scene->FrameCount()),
                    static_cast<unsigned long long>(replay->steps));
        return 0;
    }
    if (played == replay->runs) return 0;
    std::fprintf(stderr, "The replay went another way than the recorded run: recorded");
    for (const Replay::Run& run : replay->runs)
        std::fprintf(stderr, " %s %lld (steps %llu to %llu);", run.level.c_str(), run.score,
                     static_cast<unsigned long long>(run.firstStep),
                     static_cast<unsigned long long>(run.lastStep));
    std::fprintf(stderr, "\n");
    return 1;
}

void Game::Watch(std::string run) {
    if (!replay) watchAsked = std::move(run);
}

void Game::StartWatching() {
    std::string reason;
    watching = SpectatorRun::Start(*scene, window, SpectatorRun::OptionsFor(options),
                                   *std::exchange(watchAsked, std::nullopt), reason);
    Log::Write(watching ? "Watching a recorded run" : "Cannot watch the run: " + reason);
}

void Game::Click(const std::string& objectName, int line, bool hold) {
    GameObject* object = scene->FindActive(objectName);
    std::optional<Vec2> centre = object ? ui->CentreOf(*object) : std::nullopt;
    if (!centre) {
        Log::Write("Input script line " + std::to_string(line) + ": no active UI object named '" +
                   objectName + "' to click");
        return;
    }
    // A press at its spot would reach whatever is shown there instead.
    if (!OnShownScreen(object)) {
        Log::Write("Input script line " + std::to_string(line) + ": '" + objectName +
                   "' is not clickable: its screen is hidden");
        return;
    }
    // Down and up at one spot: it hits whatever is on top there, an overlay included.
    Release();
    Pointer(Replay::Input::Kind::PointerDown, *centre);
    if (hold)
        heldPress = centre;
    else
        Pointer(Replay::Input::Kind::PointerUp, *centre);
}

void Game::Release() {
    if (!heldPress) return;
    Pointer(Replay::Input::Kind::PointerUp, *heldPress);
    heldPress.reset();
}

// The input surface is pressed at its centre, like a finger, so that whatever covers it (the
// overlay after a screen switch) swallows the press as it would a real touch.
void Game::SurfaceDown() {
    if (surfacePress || !OnShownScreen(refs.screens.inputReceiver)) return;  // no run on screen
    std::optional<Vec2> centre = ui->CentreOf(*refs.screens.inputReceiver);
    if (!centre) return;
    surfacePress = centre;
    Pointer(Replay::Input::Kind::PointerDown, *centre);
}

void Game::SurfaceUp() {
    if (!surfacePress) return;
    Pointer(Replay::Input::Kind::PointerUp, *surfacePress);
    surfacePress.reset();
}

void Game::Pace(double frameStart, double presentStart) {
    if (FrameLoop::PacedByHost()) return;
    const double now = Seconds();
    pacer.SetTargetFrameRate(scene->time.targetFrameRate);
    const double wait = pacer.FrameDone(now - frameStart, now - presentStart);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

bool Game::CloseTrace() {
    if (!trace) return false;  // it could not be made; the log said so at launch
    EventTrace::SetRecorder(nullptr);
    std::string reason;
    const bool written = trace->Close(reason);
    if (!written)
        Log::Write("Cannot write the event trace to " + options.traceFile + ": " + reason);
    trace.reset();
    return written;
}

bool Game::SaveScreenshot() {
    if (!window) {
        offscreen = OffscreenTarget::Create(outputWidth, outputHeight);
        if (!offscreen) return false;
        drawer = std::make_unique<FrameRenderer>(offscreen->Renderer(), *scene, *ui);
    }
    drawer->Draw();
    SDL_Renderer* renderer = window ? window->Renderer() : offscreen->Renderer();
    return Screenshot::SavePng(renderer, options.screenshotFile);
}
