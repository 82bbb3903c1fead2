// Start-up and menu drawing costs, headless, drawing offscreen at the 1080x1920 reference.
//
//   cold start:  from main() to the first frame drawn, in a process that has done nothing yet
//                (fonts opened, every SVG of the first screen read and rasterised)
//   fresh start: the same again in this process, several times, median; the files are in
//                the OS cache and the libraries loaded by then, as on a relaunch
//   menu frame:  CPU time to draw one frame of the main menu with its textures cached
//   headless launch: the CPU time (user and system) of the whole game program run headless
//                for one frame, exec to exit: linking, the scene, the store, the teardown
//
// The goal is a first frame in under 150 ms. Offscreen drawing is SDL's software renderer,
// so the menu frame here is all CPU; on a phone the GPU does the filling and blending.
#include <SDL.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/FrameRenderer.h"
#include "bench/AllocationCounter.h"
#include "core/SaveKeys.h"
#include "platform/device/Log.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PlayField.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "scene/GameScene.h"

namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Phases {
    double store = 0;  // the saved state opened (a new file: created, journal set up)
    double build = 0;  // scene built and started
    double step = 0;   // the first frame step (first starts open the first screen)
    double draw = 0;   // the first draw: every texture and text made
    double total = 0;
};

// One launch as the game does it, up to the first drawn frame; the game is left running in
// the returned pieces when `keep` is given.
struct Launch {
    std::unique_ptr<Scene> scene;
    GameScene game;  // owns the level list the level select points into
    std::unique_ptr<OffscreenTarget> target;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<FrameRenderer> frame;
    ~Launch() {
        frame.reset();
        ui.reset();
        target.reset();
        scene.reset();
    }
};

Phases LaunchOnce(Clock::time_point start, const std::filesystem::path& dataDir, bool accepted,
                  Launch& out) {
    Phases p;
    out.scene = std::make_unique<Scene>(7);
    out.scene->SetStore(Store::Open(dataDir / "save.db"));
    if (accepted) out.scene->store().SetInt(SaveKeys::AcceptedPolicy, 0);
    p.store = MsSince(start);
    out.game = GameScene::Build(*out.scene);
    out.ui = std::make_unique<UiSystem>(*out.scene);
    out.scene->Start();
    p.build = MsSince(start) - p.store;
    out.scene->Frame(1.0f / 60);
    p.step = MsSince(start) - p.store - p.build;
    out.target = OffscreenTarget::Create(PlayField::referenceWidth, PlayField::referenceHeight);
    out.frame = std::make_unique<FrameRenderer>(out.target->Renderer(), *out.scene, *out.ui);
    out.frame->Draw();
    SDL_RenderFlush(out.target->Renderer());
    p.total = MsSince(start);
    p.draw = p.total - p.store - p.build - p.step;
    return p;
}

// The CPU time of one run of the game program, headless for one frame; negative when it
// could not be run or failed.
double LaunchCpuMs(const std::filesystem::path& game, const std::filesystem::path& dataDir) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(game.c_str(), game.c_str(), "--headless", "--frames", "1", "--data-dir",
              dataDir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void PrintLaunchCpu(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path game = fs::read_symlink("/proc/self/exe", ec).parent_path() / "nebula-paws";
    if (ec || !fs::exists(game)) {
        std::printf("\n(no %s beside this program: build it for the launch's CPU time)\n",
                    game.c_str());
        return;
    }
    const double first = LaunchCpuMs(game, dataDir);  // makes the saved state's file
    constexpr int runs = 15;
    std::vector<double> again;
    for (int i = 0; i < runs; i++) again.push_back(LaunchCpuMs(game, dataDir));
    std::sort(again.begin(), again.end());
    std::printf("\n%-32s %7.1f ms CPU, median of %d (%.1f .. %.1f)\n",
                "headless launch, whole process", again[runs / 2], runs, again.front(),
                again.back());
    std::printf("%-32s %7.1f ms CPU\n", "the same on a new saved state", first);
    std::printf("%-32s %s\n", "goal: launch under 25 ms CPU",
                again[runs / 2] < 25 ? "met" : "NOT MET");
}

void Print(const char* what, const Phases& p) {
    std::printf("%-32s %6.1f ms  (store %.1f, build %.1f, first step %.1f, first draw %.1f)\n",
                what, p.total, p.store, p.build, p.step, p.draw);
}
}  // namespace

int main() {
    const Clock::time_point mainEntry = Clock::now();
    Log::SetEcho(false);
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("np-startup-" + std::to_string(getpid()));

    std::printf("Nebula Paws start-up, headless, offscreen 1080x1920 (SDL software renderer)\n\n");
    Phases cold;
    {
        Launch launch;
        cold = LaunchOnce(mainEntry, data / "cold", false, launch);
    }
    Print("cold start to first frame", cold);

    constexpr int runs = 9;
    std::vector<Phases> fresh;
    for (int i = 0; i < runs; i++) {
        Launch launch;
        fresh.push_back(
            LaunchOnce(Clock::now(), data / ("fresh" + std::to_string(i)), false, launch));
    }
    std::sort(fresh.begin(), fresh.end(), [](auto& a, auto& b) { return a.total < b.total; });
    Print("fresh start, median of 9", fresh[runs / 2]);
    std::printf("%-32s %7.1f ms  .. %.1f ms\n", "fresh start, fastest .. slowest",
                fresh.front().total, fresh.back().total);
    std::printf("%-32s cold %s, fresh median %s\n", "goal: first frame under 150 ms",
                cold.total < 150 ? "met" : "NOT MET",
                fresh[runs / 2].total < 150 ? "met" : "NOT MET");
    std::printf(
        "(a cold store open waits for the disk to create its file; the first draw rasterises\n"
        " the screen's art on threads and draws it with SDL's software renderer)\n");

    // The main menu, past the privacy gate, with every texture it needs already made.
    Launch menu;
    LaunchOnce(Clock::now(), data / "menu", true, menu);
    for (int i = 0; i < 30; i++) {  // let the screen's opening settle, warm every size
        menu.scene->Frame(1.0f / 60);
        menu.frame->Draw();
    }
    constexpr int frames = 300;
    const double cpuStart = CpuSeconds();
    const Clock::time_point wallStart = Clock::now();
    for (int i = 0; i < frames; i++) {
        menu.frame->Draw();
        SDL_RenderFlush(menu.target->Renderer());
    }
    const double cpuMs = (CpuSeconds() - cpuStart) * 1000 / frames;
    const double wallMs = MsSince(wallStart) / frames;
    std::printf("\n%-32s %7.2f ms CPU  (%.2f ms wall), mean of %d frames\n",
                "main menu frame, textures warm", cpuMs, wallMs, frames);
    // And stepped as well, the way the menu runs while a player looks at it.
    const uint64_t allocationsBefore = AllocationCount();
    ArmAllocationTrace(true);
    for (int i = 0; i < frames; i++) {
        menu.scene->Frame(1.0f / 60);
        menu.frame->Draw();
        SDL_RenderFlush(menu.target->Renderer());
    }
    ArmAllocationTrace(false);
    PrintAllocationTrace("in the menu frames");
    std::printf("%-32s %.3f per frame, stepped and drawn, mean of %d frames\n",
                "main menu heap allocations",
                static_cast<double>(AllocationCount() - allocationsBefore) / frames, frames);
    std::printf("%-32s %zu textures, %.1f MB\n", "sprite cache after the menu",
                menu.frame->Sprites().Count(), menu.frame->Sprites().Bytes() / 1048576.0);

    PrintLaunchCpu(data / "launch");

    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}
