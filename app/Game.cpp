#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/FrameRenderer.h"
#include "app/LaunchFailure.h"
#include "app/PageInspector.h"
#include "app/QuitSignal.h"
#include "app/RunDigest.h"
#include "app/SceneDump.h"
#include "app/StartChecks.h"
#include "platform/audio/AudioOutput.h"
#include "platform/device/Date.h"
#include "platform/device/Log.h"
#include "platform/device/Web.h"
#include "platform/events/EventTrace.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PlayField.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/LocalGameServices.h"
#include "platform/sdk/LocalVideoAds.h"
#include "platform/store/DataFolderLock.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebPage.h"
#include "platform/window/FrameLoop.h"
#include "platform/window/Window.h"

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

Game::Game(const CommandLine& options, std::optional<InputScript> script)
    : options(options), script(std::move(script)) {
    const std::filesystem::path dataDir = StartChecks::DataDirectory(options.dataDir);
    // A second copy leaves the store alone: not even opening it, which could checkpoint.
    lock = DataFolderLock::Acquire(dataDir, lockError);
    if (!lock) return;
    // Before the scene is built: the daily reward reads the date when it is created.
    if (options.today) Date::SetToday(options.today);
    // A headless run has no one to look at a browser: it only notes what would have opened.
    if (options.headless)
        Web::SetOpener([](const std::string& url) {
            Log::Write("Opening " + url);
            return true;
        });
    scene = std::make_unique<Scene>(
        options.seed.value_or(static_cast<uint32_t>(Clock::now().time_since_epoch().count())));
    scene->SetStore(Store::Open(dataDir / DataFolderLock::storeFileName));

    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!trace) Log::Write("Cannot write the event trace to " + options.traceFile);
        Scene* s = scene.get();
        EventTrace::SetRecorder([this, s](std::string_view name, std::string_view payload) {
            trace << s->FrameCount() << ' ' << name;
            if (!payload.empty()) trace << ' ' << payload;
            // Flushed per line: a reader (a page script, whoever looks after a crash) sees all.
            trace << '\n' << std::flush;
        });
    }
    if (!options.headless) {
        window = Window::Open();
        if (!window) return;
        // Before the scene: the menu music starts as the scene does. Without a sound card
        // the game plays on in silence.
        AudioOutput::Open();
    }
    refs = GameScene::Build(*scene);
    if (!refs.dataFaults.empty()) return;  // Run() reports them; the scene never starts
    if (refs.videoAds && !options.ads.empty())
        refs.videoAds->answer = options.ads == "finished"  ? ShowResult::Finished
                                : options.ads == "skipped" ? ShowResult::Skipped
                                                           : ShowResult::Failed;
    if (refs.gameServices) refs.gameServices->offline = options.servicesOffline;
    ui = std::make_unique<UiSystem>(*scene);
    // Headless, the pointer lands on the reference screen itself: script positions and
    // screenshots then agree pixel for pixel.
    ui->SetViewport({0, 0, PlayField::referenceWidth, PlayField::referenceHeight});
    if (window) drawer = std::make_unique<FrameRenderer>(window->Renderer(), *scene, *ui);
    back = std::make_unique<BackAction>(*scene, refs);
    scene->Start();
    // A browser may end a hidden page without another word: pause and commit while we can.
    WebPage::OnHidden([this] { Dispatch({InputCommand::Kind::Background, {}}); });
    WebPage::OnInspect([inspector = PageInspector(*scene, *ui)](std::string_view question) {
        return inspector.Answer(question);
    });
    ready = true;
}

Game::~Game() {
    WebPage::OnHidden(nullptr);
    WebPage::OnInspect(nullptr);
    drawer.reset();
    ui.reset();
    offscreen.reset();
    window.reset();
    EventTrace::SetRecorder(nullptr);
    scene.reset();  // the store commits what is left as it closes
    AudioOutput::Close();
    Web::SetOpener(nullptr);
    Date::SetToday(std::nullopt);
}

int Game::Run() {
    if (!lock) {
        Log::Write("Cannot start: " + lockError);
        return 1;
    }
    if (!refs.dataFaults.empty())
        return LaunchFailure::Report(refs.dataFaults, window.get(), options.frames,
                                     options.screenshotFile);
    if (!ready) {
        Log::Write("No window to play in; --headless runs the game without one");
        return 1;
    }
    lastFrameStart = Seconds();
    FrameLoop::Run([this] { return TimedFrame(); });
    int status = 0;
    if (!options.screenshotFile.empty() && !SaveScreenshot()) status = 1;
    if (!options.dumpSceneFile.empty() && !SceneDump::WriteFile(*scene, options.dumpSceneFile))
        status = 1;
    if (!options.digestFile.empty() && !RunDigest::WriteFile(*scene, options.digestFile))
        status = 1;
    scene->store().Commit();
    trace.flush();
    return status;
}

bool Game::TimedFrame() {
    if (options.frames && framesRun >= *options.frames) return false;
    framesRun++;
    const double frameStart = Seconds();
    const float dt = options.dt ? static_cast<float>(*options.dt)
                                : static_cast<float>(frameStart - lastFrameStart);
    lastFrameStart = frameStart;
    if (!Step(dt)) return false;
    WebPage::AfterFrame(scene->store().Commits());
    if (window) Pace(frameStart, presentStart);
    return true;
}

bool Game::Step(float dt) {
    if (window) PumpEvents();
    ApplyScript();
    if (quit || QuitSignal::Requested()) return false;
    scene->Frame(dt);
    if (window) {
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
    // A resize moves the field before the next draw would tell the UI.
    ui->SetViewport(PlayField::Fit(w, h));
    SDL_Event event;
    commands.clear();
    while (SDL_PollEvent(&event)) translator.Translate(event, commands);
    for (const InputCommand& c : commands) Dispatch(c);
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
    switch (c.kind) {
        case Kind::PointerDown: ui->PointerDown(c.position); break;
        case Kind::PointerMove: ui->PointerMove(c.position); break;
        case Kind::PointerUp: ui->PointerUp(c.position); break;
        case Kind::SurfaceDown: SurfaceDown(); break;
        case Kind::SurfaceUp: SurfaceUp(); break;
        case Kind::Back:
            if (back->Press() == BackAction::Outcome::Quit) quit = true;
            break;
        case Kind::Background:
            back->LeaveApp();
            // A phone may end a backgrounded app without another word.
            scene->store().Commit();
            break;
        case Kind::Quit: quit = true; break;
    }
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
    ui->PointerDown(*centre);
    if (hold)
        heldPress = centre;
    else
        ui->PointerUp(*centre);
}

void Game::Release() {
    if (!heldPress) return;
    ui->PointerUp(*heldPress);
    heldPress.reset();
}

// The input surface is pressed at its centre, like a finger, so that whatever covers it (the
// overlay after a screen switch) swallows the press as it would a real touch.
void Game::SurfaceDown() {
    if (surfacePress || !OnShownScreen(refs.inputReceiver)) return;  // no run on screen
    std::optional<Vec2> centre = ui->CentreOf(*refs.inputReceiver);
    if (!centre) return;
    surfacePress = centre;
    ui->PointerDown(*centre);
}

void Game::SurfaceUp() {
    if (!surfacePress) return;
    ui->PointerUp(*surfacePress);
    surfacePress.reset();
}

void Game::Pace(double frameStart, double presentStart) {
    if (FrameLoop::PacedByHost()) return;
    const double now = Seconds();
    pacer.SetTargetFrameRate(scene->time.targetFrameRate);
    const double wait = pacer.FrameDone(now - frameStart, now - presentStart);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

bool Game::SaveScreenshot() {
    if (!window) {
        offscreen = OffscreenTarget::Create(PlayField::referenceWidth, PlayField::referenceHeight);
        if (!offscreen) return false;
        drawer = std::make_unique<FrameRenderer>(offscreen->Renderer(), *scene, *ui);
    }
    drawer->Draw();
    SDL_Renderer* renderer = window ? window->Renderer() : offscreen->Renderer();
    return Screenshot::SavePng(renderer, options.screenshotFile);
}
