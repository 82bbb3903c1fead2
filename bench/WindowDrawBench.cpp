// The hard level stepped, drawn and presented in a real window, as a desktop player sees it,
// on each way of drawing the window (see DrawingPath): SDL's software renderer into a plain
// framebuffer, and SDL's accelerated renderer on OpenGL, at a 540x960 and a 1080x1920 window.
// Prints the process's CPU time (every thread: a GL driver running on the CPU works on threads
// of its own) and the wall time of a frame. Needs a display: ./bench.sh runs it under Xvfb,
// where OpenGL is Mesa's llvmpipe, so the "gpu" figures are what a machine without a GPU paid
// before the software path was chosen for it. The X server's own work is not counted.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/FrameRenderer.h"
#include "bench/AllocationCounter.h"
#include "bench/HardLevelRun.h"
#include "platform/device/Log.h"
#include "platform/window/DrawingPath.h"
#include "platform/window/Window.h"

namespace {
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const char* Name(DrawingPath::Kind kind) {
    return kind == DrawingPath::Kind::Software ? "software" : "gpu";
}

// False when no window could be opened.
bool Measure(int width, int height, DrawingPath::Kind path) {
    constexpr float dt = 1.0f / 60;
    constexpr int settleFrames = 10 * 60, measuredFrames = 20 * 60;
    auto window = Window::Open(width, height, path);
    if (!window) return false;
    int outW = 0, outH = 0;
    window->OutputSize(outW, outH);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window->Renderer(), &info);

    HardLevelRun run;
    if (!run.Built()) return false;
    FrameRenderer drawer(window->Renderer(), run.scene, run.ui);
    run.Start(dt);
    double cpu = 0, wall = 0;
    std::vector<double> wallMs;
    uint64_t allocations = 0;
    for (int k = 0; k < settleFrames + measuredFrames; k++) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        run.Act(k);
        const uint64_t allocationsBefore = AllocationCount();
        const double cpuStart = CpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        run.scene.Frame(dt);
        drawer.Draw();
        window->Present();
        const double frameWall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart)
                .count();
        if (k < settleFrames) continue;
        cpu += CpuSeconds() - cpuStart;
        wall += frameWall;
        wallMs.push_back(frameWall);
        allocations += AllocationCount() - allocationsBefore;
    }
    std::sort(wallMs.begin(), wallMs.end());
    std::printf(
        "  %4dx%-4d %-8s (SDL %s renderer): %6.2f ms CPU, %6.2f ms wall mean, %6.2f ms wall p99 "
        "a frame; %.3f allocations a frame\n",
        outW, outH, Name(window->Path()), info.name, cpu * 1000 / measuredFrames,
        wall / measuredFrames, wallMs[wallMs.size() * 99 / 100],
        static_cast<double>(allocations) / measuredFrames);
    return true;
}
}  // namespace

int main() {
    Log::SetEcho(false);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("Window drawing: no display (%s); skipped\n", SDL_GetError());
        return 0;
    }
    const std::string gl = DrawingPath::ProbeGlRenderer();
    std::printf(
        "Window drawing: the hard level stepped, drawn and presented, 20 s after the first 10 s;\n"
        "OpenGL here is \"%s\", so the automatic choice is %s\n",
        gl.empty() ? "(none)" : gl.c_str(),
        Name(DrawingPath::Resolve(DrawingPath::Kind::Automatic)));
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
        for (DrawingPath::Kind path : {DrawingPath::Kind::Software, DrawingPath::Kind::Gpu})
            if (!Measure(w, h, path)) std::printf("  %dx%d %s: no window\n", w, h, Name(path));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
