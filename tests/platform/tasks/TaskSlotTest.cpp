#include <gtest/gtest.h>

#include <string>

#include "platform/events/Event.h"
#include "platform/pool/Pool.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/TaskSlot.h"
#include "platform/tasks/Tasks.h"

namespace {
int steps = 0;  // every step of every Count task; outlives the component it counts for

enum class StartIn { OnEnable, Update, Event, AnotherTask };
enum class Then { Disable, Destroy, RecycleAndSpawn, Reenable };

struct Poke {
    static inline Event<Poke> OnPoke{"Poke.OnPoke"};
    static void Raise() { OnPoke.Raise(); }
};

// Starts one counting task in one of its two slots, at the moment its row asks for.
class Counter : public Behaviour<Counter> {
  public:
    StartIn startIn = StartIn::OnEnable;
    bool whileAlive = false;

    TaskSlot& Slot() { return whileAlive ? aliveSlot : enabledSlot; }
    void Begin() { Slot().Restart(Count()); }

    void Update() override {
        if (startIn != StartIn::Update || startedSinceEnable) return;
        startedSinceEnable = true;
        Begin();
    }

  protected:
    void OnCreate() override { Subscribe(Poke::OnPoke, &Counter::Poked); }
    void OnEnable() override {
        startedSinceEnable = false;
        if (startIn == StartIn::OnEnable) Begin();
    }

  private:
    void Poked() {
        if (startIn == StartIn::Event) Begin();
    }
    Task Count() {
        for (;;) {
            steps++;
            co_await NextFrame{};
        }
    }

    bool startedSinceEnable = false;
    TaskSlot enabledSlot{this, TaskSlot::WhileEnabled};
    TaskSlot aliveSlot{this, TaskSlot::WhileAlive};
};

// Waits a frame, then starts the counter's task from inside its own step.
Task StartLater(Counter& counter) {
    co_await NextFrame{};
    counter.Begin();
}

struct Row {
    StartIn startIn;
    Then then;
    bool whileAlive;
    int stepsBefore;  // after the three frames in which it started
    int stepsAfter;   // after three more frames
};

const char* Name(StartIn s) {
    switch (s) {
        case StartIn::OnEnable: return "started in OnEnable";
        case StartIn::Update: return "started in Update";
        case StartIn::Event: return "started from an event";
        case StartIn::AnotherTask: return "started from another task";
    }
    return "";
}

const char* Name(Then t) {
    switch (t) {
        case Then::Disable: return "disabled";
        case Then::Destroy: return "destroyed";
        case Then::RecycleAndSpawn: return "recycled and spawned again";
        case Then::Reenable: return "disabled and enabled again";
    }
    return "";
}
}  // namespace

// A task started at spawn (OnEnable, an event) runs its first step there and one per frame;
// one started in a frame (Update, another task's step) runs its first step in that frame and
// no second one. A while-enabled slot stops at the disable, a while-alive one only at the
// destroy, which waits for the end of the frame it was asked in. A new enable starts the task
// again where the component starts it on enable (OnEnable, its first Update after it).
TEST(TaskSlotLifetime, EachStartCrossedWithEachEndRunsTheStepsItsPolicyAllows) {
    using enum StartIn;
    using enum Then;
    const Row rows[] = {
        {OnEnable, Disable, false, 4, 4},
        {OnEnable, Disable, true, 4, 7},
        {Update, Disable, false, 3, 3},
        {Update, Disable, true, 3, 6},
        {Event, Disable, false, 4, 4},
        {Event, Disable, true, 4, 7},
        {AnotherTask, Disable, false, 3, 3},
        {AnotherTask, Disable, true, 3, 6},

        {OnEnable, Destroy, false, 4, 5},
        {OnEnable, Destroy, true, 4, 5},
        {Update, Destroy, false, 3, 4},
        {Update, Destroy, true, 3, 4},
        {Event, Destroy, false, 4, 5},
        {Event, Destroy, true, 4, 5},
        {AnotherTask, Destroy, false, 3, 4},
        {AnotherTask, Destroy, true, 3, 4},

        {OnEnable, RecycleAndSpawn, false, 4, 8},
        {OnEnable, RecycleAndSpawn, true, 4, 8},
        {Update, RecycleAndSpawn, false, 3, 6},
        {Update, RecycleAndSpawn, true, 3, 6},
        {Event, RecycleAndSpawn, false, 4, 4},
        {Event, RecycleAndSpawn, true, 4, 7},
        {AnotherTask, RecycleAndSpawn, false, 3, 3},
        {AnotherTask, RecycleAndSpawn, true, 3, 6},

        {OnEnable, Reenable, false, 4, 8},
        {OnEnable, Reenable, true, 4, 8},
        {Update, Reenable, false, 3, 6},
        {Update, Reenable, true, 3, 6},
        {Event, Reenable, false, 4, 4},
        {Event, Reenable, true, 4, 7},
        {AnotherTask, Reenable, false, 3, 3},
        {AnotherTask, Reenable, true, 3, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(Name(row.startIn)) + ", " + Name(row.then) + ", " +
                     (row.whileAlive ? "while alive" : "while enabled"));
        steps = 0;
        Scene scene;
        GameObject& templates = scene.Create("Templates");
        templates.SetActive(false);
        GameObject& original = scene.Create("Counter", &templates);
        Counter& settings = original.AddComponent<Counter>();
        settings.startIn = row.startIn;
        settings.whileAlive = row.whileAlive;
        scene.Start();

        GameObject* object = &scene.pool().Spawn(original, nullptr, {});
        Counter* counter = object->GetComponent<Counter>();
        if (row.startIn == Event) Poke::Raise();
        if (row.startIn == AnotherTask) scene.tasks().Start(StartLater(*counter));
        for (int i = 0; i < 3; i++) scene.Frame(0.1f);
        EXPECT_EQ(steps, row.stepsBefore);

        switch (row.then) {
            case Disable: counter->SetEnabled(false); break;
            case Destroy: scene.Destroy(*object); break;
            case RecycleAndSpawn:
                scene.pool().Recycle(*object);
                ASSERT_EQ(&scene.pool().Spawn(original, nullptr, {}), object);
                break;
            case Reenable:
                counter->SetEnabled(false);
                counter->SetEnabled(true);
                break;
        }
        for (int i = 0; i < 3; i++) scene.Frame(0.1f);
        EXPECT_EQ(steps, row.stepsAfter);
    }
}
