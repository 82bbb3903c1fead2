#include "app/Game.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/device/Log.h"
#include "platform/events/EventTrace.h"
#include "platform/store/Store.h"

namespace {
std::filesystem::path DataDirectory(const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    if (char* pref = SDL_GetPrefPath("NebulaPaws", "NebulaPaws")) {
        std::filesystem::path path(pref);
        SDL_free(pref);
        return path;
    }
    return std::filesystem::current_path() / "save";
}
}  // namespace

Game::Game(const CommandLine& options) : options(options) {
    scene = std::make_unique<Scene>(options.seed.value_or(
        static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())));
    scene->SetStore(Store::Open(DataDirectory(options.dataDir) / "save.db"));

    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::out | std::ios::trunc);
        if (!trace) Log::Write("Cannot write the event trace to " + options.traceFile);
        Scene* s = scene.get();
        EventTrace::SetRecorder([this, s](std::string_view name, std::string_view payload) {
            trace << s->FrameCount() << ' ' << name;
            if (!payload.empty()) trace << ' ' << payload;
            trace << '\n';
        });
    }
    refs = GameScene::Build(*scene);
    scene->Start();
}

Game::~Game() {
    EventTrace::SetRecorder(nullptr);
    scene.reset();  // the store commits what is left as it closes
}

int Game::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !options.frames || frame < *options.frames; frame++) {
        float dt;
        if (options.dt) {
            dt = static_cast<float>(*options.dt);
        } else {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        scene->Frame(dt);
        if (!options.headless && !options.dt && scene->time.targetFrameRate > 0) {
            auto frameEnd = last + std::chrono::duration<double>(1.0 / scene->time.targetFrameRate);
            std::this_thread::sleep_until(frameEnd);
        }
    }
    trace.flush();
    return 0;
}
