#include "platform/tasks/Tasks.h"

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"

namespace {
// Coroutine frames are recycled through free lists by size class. Tasks start and end all
// the time in play (every spawn point, every tween), and the heap should stay quiet then.
constexpr size_t frameGrain = 64;
constexpr size_t frameClasses = 32;  // frames up to 2 KiB are recycled

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeLists[frameClasses] = {};

size_t ClassOf(size_t size) { return (size + frameGrain - 1) / frameGrain; }

// Small epsilon so that waits which sum float frame times land on the frame they should.
constexpr double waitEpsilon = 1e-6;
}  // namespace

void* Task::promise_type::operator new(size_t size) {
    size_t c = ClassOf(size);
    if (c < frameClasses && freeLists[c]) {
        FreeBlock* block = freeLists[c];
        freeLists[c] = block->next;
        return block;
    }
    return ::operator new(c < frameClasses ? c * frameGrain : size);
}

void Task::promise_type::operator delete(void* p, size_t size) {
    size_t c = ClassOf(size);
    if (c < frameClasses) {
        auto* block = static_cast<FreeBlock*>(p);
        block->next = freeLists[c];
        freeLists[c] = block;
        return;
    }
    ::operator delete(p);
}

void Task::promise_type::unhandled_exception() {
    // A broken routine must not take the game down: report it and let the task end.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Write(std::string("Task stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Write("Task stopped by an unknown exception");
    }
}

void NextFrame::await_suspend(Task::Handle h) const noexcept {
    h.promise().wait = Task::promise_type::Wait::Frame;
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::promise_type::Wait::Seconds;
    p.wakeAt = p.owner->GameTime() + seconds;
}

void WaitTask::await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Task::promise_type::Wait::Task;
    p.waitFor = id;
}

Tasks::Tasks(Scene& scene) : scene(scene) {}

Tasks::~Tasks() {
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
}

float Tasks::FrameTime() const { return scene.time.FrameTime(); }
double Tasks::GameTime() const { return scene.time.GameTime(); }

TaskId Tasks::Start(Task task, std::string_view tag, GameObject* boundTo) {
    uint32_t group = 0;
    if (!tag.empty()) {
        auto found = tags.find(tag);
        if (found == tags.end()) found = tags.emplace(std::string(tag), NewGroup()).first;
        group = found->second;
    }
    return StartInGroup(std::move(task), group, boundTo);
}

TaskId Tasks::StartHelper(Task task, GameObject& object) {
    return StartInGroup(std::move(task), steppingGroup, &object);
}

TaskId Tasks::StartInGroup(Task task, uint32_t group, GameObject* boundTo) {
    Task::Handle h = task.Release();
    if (!h) return {};
    if (boundTo && !boundTo->ActiveInHierarchy()) {
        h.destroy();
        return {};
    }
    h.promise().owner = this;
    Entry e;
    e.handle = h;
    e.id = TaskId{nextId++};
    e.group = group;
    if (boundTo) {
        e.bound = boundTo->Handle();
        e.isBound = true;
    }
    e.startFrame = scene.FrameCount();
    TaskId id = e.id;
    entries.push_back(std::move(e));
    Resume(entries.size() - 1);
    return id;
}

void Tasks::Resume(size_t index) {
    entries[index].running = true;
    Task::Handle h = entries[index].handle;
    // A task's first step runs inside Start, maybe inside another task's step.
    const uint32_t outerGroup = std::exchange(steppingGroup, entries[index].group);
    h.resume();
    steppingGroup = outerGroup;
    // The step may have started tasks (the list may have moved) or killed this one.
    Entry& e = entries[index];
    e.running = false;
    if (h.done() || e.killed) Finish(e);
}

void Tasks::Finish(Entry& e) {
    if (!e.handle) return;
    Task::Handle h = e.handle;
    e.handle = {};
    e.killed = true;
    deadCount++;
    h.destroy();
}

void Tasks::Kill(std::string_view tag) {
    if (tag.empty()) return;
    if (const auto found = tags.find(tag); found != tags.end()) KillGroup(found->second);
}

void Tasks::KillGroup(uint32_t group) {
    if (group == 0) return;
    for (auto& e : entries) {
        if (!e.handle || e.killed || e.group != group) continue;
        e.killed = true;
        if (!e.running) Finish(e);
    }
}

bool Tasks::GroupRunning(uint32_t group) const {
    if (group == 0) return false;
    for (const auto& e : entries)
        if (e.handle && !e.killed && e.group == group) return true;
    return false;
}

void Tasks::Kill(TaskId id) {
    for (auto& e : entries) {
        if (e.id == id && e.handle && !e.killed) {
            e.killed = true;
            if (!e.running) Finish(e);
        }
    }
}

void Tasks::KillAll() {
    for (auto& e : entries) {
        if (!e.handle || e.killed) continue;
        e.killed = true;
        if (!e.running) Finish(e);
    }
}

const Tasks::Entry* Tasks::Find(TaskId id) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), id.value,
                               [](const Entry& e, uint64_t v) { return e.id.value < v; });
    if (it == entries.end() || it->id != id) return nullptr;
    return &*it;
}

bool Tasks::IsRunning(TaskId id) const {
    const Entry* e = Find(id);
    return e && e->handle && !e->killed;
}

size_t Tasks::Count() const {
    size_t n = 0;
    for (auto& e : entries)
        if (e.handle && !e.killed) n++;
    return n;
}

void Tasks::Step() {
    const double now = scene.time.GameTime();
    const uint64_t frame = scene.FrameCount();
    const size_t count = entries.size();  // tasks started during this step wait for the next
    for (size_t i = 0; i < count; i++) {
        Entry& e = entries[i];
        if (!e.handle || e.killed || e.startFrame == frame) continue;
        if (e.isBound) {
            GameObject* object = scene.Get(e.bound);
            if (!object || !object->ActiveInHierarchy()) {
                Finish(e);
                continue;
            }
        }
        const auto& p = e.handle.promise();
        bool ready = true;
        if (p.wait == Task::promise_type::Wait::Seconds)
            ready = now + waitEpsilon >= p.wakeAt;
        else if (p.wait == Task::promise_type::Wait::Task)
            ready = !IsRunning(p.waitFor);
        if (ready) Resume(i);
    }
    // Compact in place once enough entries are dead; order (and so id order) is kept.
    if (deadCount > 32 && deadCount * 4 > entries.size()) {
        std::erase_if(entries, [](const Entry& e) { return !e.handle; });
        deadCount = 0;
    }
}
