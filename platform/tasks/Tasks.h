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
// Tags: a task may be started under a string tag and all tasks of a tag killed at once.
// Killing stops a task where it is; a task that kills its own tag (or itself) while it runs
// stops when its current step returns. A tag is looked up once per start or kill and the
// tasks compare a number, not their strings: a kill walks every live task.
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
    void Kill(std::string_view tag);
    void Kill(TaskId id);
    void KillAll();
    bool IsRunning(TaskId id) const;
    size_t Count() const;  // live tasks

    void Step();

    float FrameTime() const;
    double GameTime() const;

  private:
    struct Entry {
        Task::Handle handle;
        TaskId id;
        uint32_t tag = 0;  // 0: none
        ObjectHandle bound;
        bool isBound = false;
        bool running = false;
        bool killed = false;
        uint64_t startFrame = 0;
    };
    const Entry* Find(TaskId id) const;
    void Resume(size_t index);
    void Finish(Entry& e);

    Scene& scene;
    std::vector<Entry> entries;            // in start order, so ids ascend and can be searched
    uint32_t TagOf(std::string_view tag);  // made on first use
    void ForgetUnusedTags();
    std::vector<uint32_t> usedTags;  // ForgetUnusedTags's scratch, kept between sweeps
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every tag in use (and a few since), by its number; numbers are never reused.
    std::unordered_map<std::string, uint32_t, TagHash, std::equal_to<>> tags;
    // Entries the sweep took out, kept for the next new tags: a pooled object that comes back
    // brings its old tag again, and re-making its entry would touch the heap mid-run.
    std::vector<decltype(tags)::node_type> spareTags;
    uint32_t nextTag = 1;
    uint64_t nextId = 1;
    size_t deadCount = 0;
};
