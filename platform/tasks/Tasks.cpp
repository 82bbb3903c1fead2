#include "platform/tasks/Tasks.h"

#include <algorithm>
#include <exception>
#include <new>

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
// Tags of objects waiting in the pool stay known until this many have piled up, so that a
// long run re-makes none; a session that keeps making fresh objects sweeps them now and then.
constexpr size_t keptUnusedTags = 4096;
constexpr size_t maxSpareTags = 1024;  // more than a sweep frees in a steady run
constexpr size_t spareTagLength = 40;  // an instance id and a task's name
constexpr size_t startingTags = 512;

// A tag's key with room for the longer tags too, so that its entry, once spare, can take any.
std::string RoomyKey(std::string_view tag) {
    std::string key;
    key.reserve(std::max(tag.size(), spareTagLength));
    key = tag;
    return key;
}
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

Tasks::Tasks(Scene& scene) : scene(scene) {
    // Entries made ahead for the tags a run brings (every copy the pool made for a level has
    // its own), so that a copy's first task in the middle of play touches no heap.
    tags.reserve(startingTags);
    spareTags.reserve(maxSpareTags);
    for (size_t k = 0; k < startingTags; k++)
        spareTags.push_back(tags.extract(tags.emplace(RoomyKey(std::to_string(k)), 0).first));
}

Tasks::~Tasks() {
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
}

float Tasks::FrameTime() const { return scene.time.FrameTime(); }
double Tasks::GameTime() const { return scene.time.GameTime(); }

TaskId Tasks::Start(Task task, std::string_view tag, GameObject* boundTo) {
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
    e.tag = TagOf(tag);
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
    h.resume();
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

uint32_t Tasks::TagOf(std::string_view tag) {
    if (tag.empty()) return 0;
    if (auto it = tags.find(tag); it != tags.end()) return it->second;
    if (spareTags.empty()) return tags.emplace(RoomyKey(tag), nextTag++).first->second;
    auto entry = std::move(spareTags.back());
    spareTags.pop_back();
    entry.key() = tag;  // short tags fit the string's own buffer, longer ones its old capacity
    entry.mapped() = nextTag++;
    return tags.insert(std::move(entry)).position->second;
}

void Tasks::ForgetUnusedTags() {
    // Tags carry instance ids, and objects made fresh at every spawn bring new ones: without
    // this the table would grow for the whole session.
    std::vector<uint32_t>& used = usedTags;
    used.clear();
    for (const Entry& e : entries)
        if (e.handle && e.tag) used.push_back(e.tag);
    std::sort(used.begin(), used.end());
    for (auto it = tags.begin(); it != tags.end();) {
        if (std::binary_search(used.begin(), used.end(), it->second)) {
            ++it;
            continue;
        }
        auto unused = it++;
        if (spareTags.size() < maxSpareTags)
            spareTags.push_back(tags.extract(unused));
        else
            tags.erase(unused);
    }
}

void Tasks::Kill(std::string_view tag) {
    if (tag.empty()) return;
    const auto found = tags.find(tag);
    if (found == tags.end()) return;  // never started: nothing to kill
    const uint32_t id = found->second;
    for (size_t i = 0; i < entries.size(); i++) {
        Entry& e = entries[i];
        if (!e.handle || e.killed || e.tag != id) continue;
        e.killed = true;
        if (!e.running) Finish(e);
    }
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
        if (tags.size() > 2 * entries.size() + keptUnusedTags) ForgetUnusedTags();
    }
}
