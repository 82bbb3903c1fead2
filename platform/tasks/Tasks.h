#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/tasks/Task.h"

class Scene;

// The task scheduler. Every live task is stepped once per frame, in the order the tasks were
// started, after the per-frame updates. Time is the scene's scaled time, so every wait
// freezes while the time scale is 0.
//
// Owners: a component's tasks belong to one of its TaskSlots, which the engine stops for it
// (see TaskSlot.h). A string tag is for tasks that others stop by a name they share, not for
// one object's own tasks: all tasks of a tag are killed at once. Killing stops a task where it
// is; a task that kills its own tag or slot (or itself) while it runs stops when its current
// step returns. Tags and slots are numbered alike, so that a kill compares a number, not a
// string: it walks every live task.
//
// Binding: a task bound to an object stops as soon as that object is destroyed or inactive.
// An engine task is an untagged task bound to its object.
class Tasks {
  public:
    explicit Tasks(Scene& scene);
    ~Tasks();
    Tasks(const Tasks&) = delete;
    Tasks& operator=(const Tasks&) = delete;

    TaskId Start(Task task, std::string_view tag = {}, GameObject* boundTo = nullptr);
    TaskId StartEngineTask(GameObject& object, Task task) {
        return Start(std::move(task), {}, &object);
    }
    // A task that the stepping task starts to do part of its work (a tween it waits on),
    // owned like that task, by its tag or slot, so that stopping one stops both. Bound to
    // `object`. Outside any task's step it is an engine task.
    TaskId StartHelper(Task task, GameObject& object);
    void Kill(std::string_view tag);
    void Kill(TaskId id);
    void KillAll();
    bool IsRunning(TaskId id) const;
    size_t Count() const;  // live tasks

    void Step();

    float FrameTime() const;
    double GameTime() const;

  private:
    friend class TaskSlot;
    struct Entry {
        Task::Handle handle;
        TaskId id;
        uint32_t group = 0;  // the tag's or slot's number; 0: none
        ObjectHandle bound;
        bool isBound = false;
        bool running = false;
        bool killed = false;
        uint64_t startFrame = 0;
    };
    uint32_t NewGroup() { return nextGroup++; }
    TaskId StartInGroup(Task task, uint32_t group, GameObject* boundTo = nullptr);
    void KillGroup(uint32_t group);
    bool GroupRunning(uint32_t group) const;
    const Entry* Find(TaskId id) const;
    void Resume(size_t index);
    void Finish(Entry& e);

    Scene& scene;
    std::vector<Entry> entries;  // in start order, so ids ascend and can be searched
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // The shared tags by their numbers, made on first use; a game has a handful of them.
    std::unordered_map<std::string, uint32_t, TagHash, std::equal_to<>> tags;
    uint32_t nextGroup = 1;
    uint32_t steppingGroup = 0;  // the group of the task whose step runs now
    uint64_t nextId = 1;
    size_t deadCount = 0;
};
