#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/device/Log.h"
#include "platform/events/Event.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

namespace {
class Raiser {
  public:
    static inline Event<Raiser> OnBeat{"Raiser.OnBeat"};
    static void Beat() { OnBeat.Raise(); }
};

struct Listener {
    int heard = 0;
    void Hear() { heard++; }
};

void ReportAllocations(benchmark::State& state, uint64_t before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_EventRaiseTenListeners(benchmark::State& state) {
    Listener listeners[10];
    for (auto& l : listeners) Raiser::OnBeat.Subscribe(&l, &Listener::Hear);
    uint64_t before = AllocationCount();
    for (auto _ : state) Raiser::Beat();
    ReportAllocations(state, before);
    for (auto& l : listeners) Raiser::OnBeat.Unsubscribe(&l, &Listener::Hear);
    benchmark::DoNotOptimize(listeners[0].heard);
}
BENCHMARK(BM_EventRaiseTenListeners);

Task LongWait() { co_await WaitSeconds{1e9f}; }

// One frame step of the scheduler with 1,000 tasks that are all waiting on time.
void BM_SchedulerStepThousandWaitingTasks(benchmark::State& state) {
    Scene scene;
    scene.Start();
    Tasks& tasks = scene.tasks();
    constexpr int taskCount = 1000;
    for (int i = 0; i < taskCount; i++) tasks.Start(LongWait(), "wait");
    scene.Frame(1 / 60.0f);
    uint64_t before = AllocationCount();
    for (auto _ : state) {
        scene.time.Advance(1 / 60.0f);
        tasks.Step();
    }
    ReportAllocations(state, before);
    // items_per_second counts tasks stepped; its inverse is the cost of one waiting task.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * taskCount);
}
BENCHMARK(BM_SchedulerStepThousandWaitingTasks);

class Marker : public Behaviour<Marker> {
  public:
    int enables = 0;

  protected:
    void OnEnable() override { enables++; }
};

// A template of a root and four children, each with a component.
GameObject& FiveObjectTemplate(Scene& scene) {
    GameObject& templates = scene.Create("Templates");
    templates.SetActive(false);
    GameObject& rock = scene.Create("rock", &templates);
    rock.AddComponent<Marker>();
    for (int i = 0; i < 4; i++) scene.Create("part", &rock).AddComponent<Marker>();
    return rock;
}

// Spawn and recycle of a five-object template once the pool holds a copy: the reuse path.
void BM_PoolReuseFiveObjectTemplate(benchmark::State& state) {
    Scene scene;
    GameObject& rock = FiveObjectTemplate(scene);
    scene.Start();
    GameObject& level = scene.Create("level");
    Pool& pool = scene.pool();
    pool.Recycle(pool.Spawn(rock, &level, {}));
    uint64_t before = AllocationCount();
    for (auto _ : state) {
        GameObject& copy = pool.Spawn(rock, &level, {1, 2, 0});
        pool.Recycle(copy);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PoolReuseFiveObjectTemplate);

// The first spawn of a template: a deep copy.
void BM_PoolCopyFiveObjectTemplate(benchmark::State& state) {
    Scene scene;
    GameObject& rock = FiveObjectTemplate(scene);
    scene.Start();
    for (auto _ : state) {
        GameObject& copy = scene.pool().Copy(rock);
        scene.Destroy(copy);
        scene.Frame(0);
    }
}
BENCHMARK(BM_PoolCopyFiveObjectTemplate);

[[maybe_unused]] const bool quiet = (Log::SetEcho(false), true);
}  // namespace
