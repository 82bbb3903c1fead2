// Plays the hard level for a minute of game time at a fixed 1/60 s frame and draws every
// frame offscreen at the 1080x1920 reference with SDL's software renderer, as a phone without
// a GPU would. Prints the CPU time and the heap allocations of one drawn frame (the step and
// the draw) once the run has settled, with the background star field and the spark bursts on,
// and again with every particle system switched off, so the particles' share shows.

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/FrameRenderer.h"
#include "bench/AllocationCounter.h"
#include "bench/HardLevelRun.h"
#include "platform/device/Log.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PlayField.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiSystem.h"

namespace {
struct Figures {
    double meanMicros = 0, p99Micros = 0;
    double allocationsPerFrame = 0;
    double stepAllocationsPerFrame = 0;  // of those, made by the frame step
    double newAllocationsPerFrame = 0;   // of those, made through C++ new
    int allocatingFrames = 0;
    size_t particles = 0;  // alive at the end, in every system
    int frames = 0;
    int touches = 0;  // on the touch surface, through the UI
    uint64_t touchAllocations = 0;
};

std::vector<ParticleSystem*> ParticleSystems(Scene& scene) {
    std::vector<ParticleSystem*> out;
    std::vector<GameObject*> stack(scene.Roots().begin(), scene.Roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (auto* p = o->GetComponent<ParticleSystem>()) out.push_back(p);
        for (GameObject* child : o->Children()) stack.push_back(child);
    }
    return out;
}

Figures Play(bool particlesOn) {
    constexpr float dt = 1.0f / 60;
    constexpr int totalFrames = 60 * 60;
    constexpr int settleFrames = 10 * 60;

    HardLevelRun run;
    Scene& scene = run.scene;
    run.ui.SetOutput(PlayField::referenceWidth, PlayField::referenceHeight);
    auto target = OffscreenTarget::Create(PlayField::referenceWidth, PlayField::referenceHeight);
    if (!target || !run.Built()) return {};
    FrameRenderer frame(target->Renderer(), scene, run.ui);
    const std::vector<ParticleSystem*> systems = ParticleSystems(scene);
    for (ParticleSystem* system : systems) system->SetEnabled(particlesOn);
    run.Start(dt);

    std::vector<double> micros;
    micros.reserve(totalFrames);
    Figures f;
    uint64_t allocations = 0, stepAllocations = 0, newAllocations = 0;
    int settledTouches = 0;
    uint64_t settledTouchAllocations = 0;
    for (int k = 0; k < totalFrames; k++) {
        const int touches = run.touches;
        const uint64_t touchAllocations = run.touchAllocations;
        run.Act(k);
        if (k >= settleFrames) {
            settledTouches += run.touches - touches;
            settledTouchAllocations += run.touchAllocations - touchAllocations;
        }
        const uint64_t before = AllocationCount(), newBefore = NewAllocationCount();
        ArmAllocationTrace(k >= settleFrames);
        const auto start = std::chrono::steady_clock::now();
        scene.Frame(dt);
        const uint64_t stepped = AllocationCount() - before;
        frame.Draw();
        SDL_RenderFlush(target->Renderer());
        ArmAllocationTrace(false);
        const auto stop = std::chrono::steady_clock::now();
        const uint64_t made = AllocationCount() - before;
        if (k < settleFrames) continue;
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
        allocations += made;
        stepAllocations += stepped;
        newAllocations += NewAllocationCount() - newBefore;
        f.allocatingFrames += made > 0;
    }
    f.touches = settledTouches;
    f.touchAllocations = settledTouchAllocations;
    PrintAllocationTrace(particlesOn ? "in the drawn frames, particles on"
                                     : "in the drawn frames, particles off");
    for (ParticleSystem* system : systems) f.particles += system->Particles().size();

    std::vector<double> sorted = micros;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double m : micros) sum += m;
    f.frames = static_cast<int>(sorted.size());
    f.meanMicros = sum / f.frames;
    f.p99Micros = sorted[sorted.size() * 99 / 100];
    f.allocationsPerFrame = static_cast<double>(allocations) / f.frames;
    f.stepAllocationsPerFrame = static_cast<double>(stepAllocations) / f.frames;
    f.newAllocationsPerFrame = static_cast<double>(newAllocations) / f.frames;
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf(
        "  %-26s CPU %7.1f us mean, %7.1f us p99; heap %.3f allocations per frame (%.3f C++ "
        "new), %.3f of them in the step (%d of %d frames allocated); %zu particles alive at "
        "the end; %.3f allocations per touch (%d touches, each a press or a release)\n",
        what, f.meanMicros, f.p99Micros, f.allocationsPerFrame, f.newAllocationsPerFrame,
        f.stepAllocationsPerFrame, f.allocatingFrames, f.frames, f.particles,
        f.touches ? static_cast<double>(f.touchAllocations) / f.touches : 0.0, f.touches);
}
}  // namespace

int main() {
    Log::SetEcho(false);
    std::printf(
        "Drawn frames: the hard level for 60 s at 1/60 s, stepped and drawn offscreen at "
        "1080x1920 (software renderer), figures after the first 10 s\n");
    Print("star field and sparks on", Play(true));
    Print("particles off", Play(false));
    return 0;
}
