#pragma once

#include <cstdint>

#include "platform/tasks/Task.h"

class Component;
class Tasks;

// A component's own place for its tasks, as a member named after what it runs:
//
//   TaskSlot blinkTag{this, TaskSlot::WhileEnabled};
//   ...
//   blinkTag.Restart(Blink());
//
// The engine stops the slot for the component, so no task outlives what it works on:
//   WhileEnabled  when the component is disabled (or its object switched off) and when it is
//                 destroyed;
//   WhileAlive    only when it is destroyed (a fade that goes on while its screen is hidden).
// A slot may hold several tasks: Restart stops what it holds and starts one, Add starts one
// more beside them (a step that hands on to a follow-up, or a tween its task waits for).
// Tweens and other helpers that a slot's task starts through Tasks::StartHelper belong to the
// slot too. Stopping is a kill: a task of the slot that stops its own slot ends when its
// current step returns.
//
// A pool copy of the component gets slots of its own, empty: copying a component never
// copies its tasks (see Behaviour::Clone).
class TaskSlot {
  public:
    enum Policy : uint8_t { WhileEnabled, WhileAlive };

    TaskSlot(Component* owner, Policy policy);
    TaskSlot(const TaskSlot&) = delete;
    TaskSlot& operator=(const TaskSlot&) { return *this; }  // keeps its own owner and tasks
    ~TaskSlot();

    TaskId Restart(Task task);
    TaskId Add(Task task);
    void Stop();
    bool Running() const;

  private:
    friend class TaskSlots;
    Tasks& Scheduler();

    Component* owner;
    Policy policy;
    uint32_t group = 0;  // the scheduler's number for this slot, given at its first start
    Tasks* tasks = nullptr;
    TaskSlot* next = nullptr;  // the owner's next slot
};

// The slots one component owns, linked through the slots themselves. A copy starts empty: a
// pool copy's own slots sign themselves in as the copy is made.
class TaskSlots {
  public:
    TaskSlots() = default;
    TaskSlots(const TaskSlots&) {}
    TaskSlots& operator=(const TaskSlots&) { return *this; }

    void Add(TaskSlot& slot);
    // The engine's stops: at OnDisable the while-enabled slots, at OnDestroy all of them.
    void StopOnDisable();
    void StopAll();

  private:
    TaskSlot* first = nullptr;
};
