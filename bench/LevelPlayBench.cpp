// Plays the hard level headless for five minutes of game time at a fixed 1/60 s frame, with
// a scripted player that holds and taps now and then, and prints what one frame step costs
// (everything but drawing), how often a frame touches the heap once the run has settled, and
// what the whole run took: process CPU time and peak memory. Then it plays on drawn, offscreen
// at 540x960 through SDL's software renderer (the whole frame on the CPU, as a desktop window
// without a GPU draws it), and prints the CPU time and the heap use of a drawn frame. The run
// is recorded as a player's is, and the recording's own heap use is counted apart.

#include <SDL.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/FrameRenderer.h"
#include "app/RunRecording.h"
#include "bench/AllocationCounter.h"
#include "bench/HardLevelRun.h"
#include "level/LevelInfo.h"
#include "level/LevelSpawner.h"
#include "platform/device/Log.h"
#include "platform/pool/Pool.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/PlayField.h"
#include "platform/render/SoftwareBlitter.h"
#include "platform/scene/Scene.h"
#include "ui/LevelSelectUI.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux counts in KiB
}

// The recording's own share of the run: its inputs and steps, counted apart.
struct Recorder {
    RunRecording& recording;
    uint64_t allocations = 0;  // made while recording the inputs and the steps
    void Touches(int before, int after) {
        const uint64_t start = AllocationCount();
        for (int t = before; t < after; t++)  // a press, then its release
            recording.Input(
                t % 2 == 0 ? Replay::Input::Kind::PointerDown : Replay::Input::Kind::PointerUp,
                {540, 960});
        allocations += AllocationCount() - start;
    }
    void AfterStep() {
        const uint64_t start = AllocationCount();
        recording.AfterStep();
        allocations += AllocationCount() - start;
    }
};
}  // namespace

int main() {
    constexpr float dt = 1.0f / 60;
    constexpr int totalFrames = 5 * 60 * 60;
    constexpr int settleFrames = 10 * 60;
    Log::SetEcho(false);

    HardLevelRun run;
    Scene& scene = run.scene;
    if (!run.game.dataFaults.empty()) {
        for (const DataFault& fault : run.game.dataFaults)
            std::fprintf(stderr, "%s\n", fault.Message().c_str());
        return DataFault::launchFailureStatus;
    }
    const double cpuAtStart = CpuSeconds();
    run.Start(dt);
    LevelSelectUI& select = *run.game.screens.levelSelectUI;
    RunRecording recording(scene, run.game.inGameScore, Replay{});
    Recorder recorder{recording};

    std::vector<double> micros;
    micros.reserve(totalFrames);
    uint64_t settledAllocations = 0;
    uint64_t lateAllocations = 0;  // in the run's second half: past every copy's first use
    int allocatingFrames = 0, spawningAllocatingFrames = 0, quietAllocatingFrames = 0;
    uint64_t quietAllocations = 0;
    // Outside the timing, from two counters (walking the scene would cool the caches the
    // next step finds): did a frame make objects, or take copies from the pool?
    int objectsMade = scene.ObjectsMade();
    uint64_t spawns = scene.pool().SpawnCount();

    int settledTouches = 0;
    uint64_t settledTouchAllocations = 0;
    for (int frame = 0; frame < totalFrames; frame++) {
        const int touches = run.touches;
        const uint64_t touchAllocations = run.touchAllocations;
        run.Act(frame);
        recorder.Touches(touches, run.touches);
        if (frame >= settleFrames) {
            settledTouches += run.touches - touches;
            settledTouchAllocations += run.touchAllocations - touchAllocations;
        }

        const uint64_t allocationsBefore = AllocationCount();
        ArmAllocationTrace(frame >= settleFrames);
        const auto start = std::chrono::steady_clock::now();
        scene.Frame(dt);
        const auto stop = std::chrono::steady_clock::now();
        ArmAllocationTrace(false);
        const uint64_t allocated = AllocationCount() - allocationsBefore;
        recorder.AfterStep();
        if (frame < settleFrames) recorder.allocations = 0;

        const bool madeObjects = scene.ObjectsMade() > objectsMade;
        const bool spawned = scene.pool().SpawnCount() > spawns;
        objectsMade = scene.ObjectsMade();
        spawns = scene.pool().SpawnCount();
        if (frame < settleFrames) continue;
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        settledAllocations += allocated;
        if (frame >= totalFrames / 2) lateAllocations += allocated;
        if (allocated) {
            allocatingFrames++;
            if (spawned && !madeObjects) spawningAllocatingFrames++;
            if (!spawned && !madeObjects) {
                quietAllocatingFrames++;
                quietAllocations += allocated;
            }
        }
    }

    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : micros) sum += m;
    const size_t n = sorted.size();
    const double runCpu = CpuSeconds() - cpuAtStart;
    std::printf("Level play: %s, %d frames of 1/60 s after the first 10 s, %d revive(s)\n",
                select.levels[select.CurLevel()]->name.c_str(), static_cast<int>(n), run.revives);
    std::printf("  frame step: mean %.1f us, p99 %.1f us, max %.1f us\n",
                sum / static_cast<double>(n), sorted[n * 99 / 100], sorted.back());
    std::printf(
        "  heap: %.3f allocations per frame; %d frame(s) allocated: %d spawned from the pool only, "
        "%d spawned nothing (%llu allocations); in the second half %llu allocations\n",
        static_cast<double>(settledAllocations) / static_cast<double>(n), allocatingFrames,
        spawningAllocatingFrames, quietAllocatingFrames,
        static_cast<unsigned long long>(quietAllocations),
        static_cast<unsigned long long>(lateAllocations));
    std::printf(
        "  whole process to here: %.2f s CPU (the 5 min run %.2f s, the bench's own counting "
        "included), peak memory %.1f MB\n",
        CpuSeconds(), runCpu, PeakMegabytes());
    std::printf("  recording the run: %llu allocations after the first 10 s (%zu inputs so far)\n",
                static_cast<unsigned long long>(recorder.allocations),
                recording.Launch().inputs.size());

    std::printf(
        "  touches: %.3f allocations per touch on the touch surface (%d touches, each a "
        "press or a release, through the UI)\n",
        settledTouches ? static_cast<double>(settledTouchAllocations) / settledTouches : 0.0,
        settledTouches);
    PrintAllocationTrace("in the headless frame steps");

    // Drawn: the same run goes on, each frame stepped and drawn offscreen at 540x960.
    auto target = OffscreenTarget::Create(540, 960);
    if (!target) return 1;
    run.ui.SetOutput(540, 960);
    FrameRenderer drawer(target->Renderer(), scene, run.ui);
    constexpr int warmFrames = 120, drawnFrames = 1200;
    int frame = totalFrames;
    for (int k = 0; k < warmFrames; k++, frame++) {
        run.Act(frame);
        scene.Frame(dt);
        drawer.Draw();
    }
    uint64_t drawnAllocations = 0, drawnNewAllocations = 0;
    int drawnAllocatingFrames = 0;
    double stepCpu = 0;
    const SoftwareBlitter* blitter = drawer.Sprites().Blitter();
    const uint64_t bakesBefore = blitter ? blitter->Bakes() : 0;
    const double drawStart = CpuSeconds();
    const int drawnTouchesBefore = run.touches;
    const uint64_t drawnTouchAllocationsBefore = run.touchAllocations;
    for (int k = 0; k < drawnFrames; k++, frame++) {
        run.Act(frame);
        const uint64_t before = AllocationCount(), newBefore = NewAllocationCount();
        ArmAllocationTrace(true);
        const double stepStart = CpuSeconds();
        scene.Frame(dt);
        stepCpu += CpuSeconds() - stepStart;
        drawer.Draw();
        SDL_RenderFlush(target->Renderer());
        ArmAllocationTrace(false);
        const uint64_t made = AllocationCount() - before;
        drawnAllocations += made;
        drawnNewAllocations += NewAllocationCount() - newBefore;
        drawnAllocatingFrames += made ? 1 : 0;
    }
    const double drawnMs = (CpuSeconds() - drawStart) * 1000 / drawnFrames;
    PrintAllocationTrace("in the drawn frames");
    std::printf("Drawn run frame, 540x960 software renderer, mean of %d frames:\n", drawnFrames);
    std::printf(
        "  %.2f ms CPU (step %.3f ms, drawing %.2f ms); heap: %.3f allocations per frame "
        "(%.3f of them C++ new), %d frame(s) allocated\n",
        drawnMs, stepCpu * 1000 / drawnFrames, drawnMs - stepCpu * 1000 / drawnFrames,
        static_cast<double>(drawnAllocations) / drawnFrames,
        static_cast<double>(drawnNewAllocations) / drawnFrames, drawnAllocatingFrames);
    const int drawnTouches = run.touches - drawnTouchesBefore;
    std::printf(
        "  touches: %.3f allocations per touch (%d touches)\n",
        drawnTouches
            ? static_cast<double>(run.touchAllocations - drawnTouchAllocationsBefore) / drawnTouches
            : 0.0,
        drawnTouches);
    if (blitter)
        std::printf(
            "  memory: art textures %.1f MB; the software blitter's scratch %.0f KB and particle "
            "sizes %.0f KB; it worked out %llu copies anew in those frames\n",
            drawer.Sprites().Bytes() / 1048576.0, blitter->ScratchBytes() / 1024.0,
            blitter->SizedBytes() / 1024.0,
            static_cast<unsigned long long>(blitter->Bakes() - bakesBefore));
    return 0;
}
