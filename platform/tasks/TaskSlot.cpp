/*
 * Ties a component's tasks to one scheduler group: the first start fetches the scheduler and a
 * group number, later starts reuse both, and stopping kills that group.
 */
#include "platform/tasks/TaskSlot.h"

#include <utility>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/tasks/Tasks.h"

TaskSlot::TaskSlot(Component* owner, Policy policy) : owner(owner), policy(policy) {
    owner->taskSlots.Add(*this);
}

// Also for a component that never ran, so never got its OnDestroy: nothing it started runs on.
TaskSlot::~TaskSlot() { Stop(); }

Tasks& TaskSlot::Scheduler() {
    if (!tasks) {
        tasks = &owner->scene().tasks();
        group = tasks->NewGroup();
    }
    return *tasks;
}

TaskId TaskSlot::Restart(Task task) {
    Stop();
    return Add(std::move(task));
}

// Scheduler() is evaluated before the arguments, so group is already numbered when read; 0 would
// put the task out of Stop's reach.
TaskId TaskSlot::Add(Task task) { return Scheduler().StartInGroup(std::move(task), group); }

void TaskSlot::Stop() {
    if (tasks) tasks->KillGroup(group);
}

bool TaskSlot::Running() const { return tasks && tasks->GroupRunning(group); }

// Links at the front, so the slot added last is stopped first; slots are never unlinked.
void TaskSlots::Add(TaskSlot& slot) {
    slot.next = first;
    first = &slot;
}

void TaskSlots::StopOnDisable() {
    for (TaskSlot* slot = first; slot; slot = slot->next)
        if (slot->policy == TaskSlot::WhileEnabled) slot->Stop();
}

void TaskSlots::StopAll() {
    for (TaskSlot* slot = first; slot; slot = slot->next) slot->Stop();
}
