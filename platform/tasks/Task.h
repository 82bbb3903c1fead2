#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

class Tasks;

// Identifies a started task; stays valid (as "not running") after the task is gone.
struct TaskId {
    uint64_t value = 0;
    friend bool operator==(TaskId, TaskId) = default;
};

// A resumable routine for the task scheduler, written as a C++20 coroutine:
//
//   Task Blink(SpriteRenderer& s) {
//       for (int i = 0; i < 4; i++) { s.colour.a = 0.35f; co_await WaitSeconds{0.1f}; ... }
//   }
//   tasks.Start(Blink(sprite), blinkTag);
//
// Nothing runs until the scheduler starts it; Start runs the first step at once. Each
// co_await then ends the step: NextFrame{} goes on in the next frame, WaitSeconds{s} after
// s seconds of scaled time, WaitTask{id} in the first frame after that task is done (the
// next frame at the earliest, also when it was done already).
class Task {
  public:
    struct promise_type {
        enum class Wait : uint8_t { Frame, Seconds, Task };
        Tasks* owner = nullptr;
        Wait wait = Wait::Frame;
        double wakeAt = 0;
        TaskId waitFor;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a free list: starting and ending tasks in play allocates nothing
        // once the lists are warm.
        static void* operator new(size_t size);
        static void operator delete(void* p, size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (handle) handle.destroy();
    }

  private:
    friend class Tasks;
    explicit Task(Handle h) : handle(h) {}
    Handle Release() { return std::exchange(handle, {}); }
    Handle handle;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitTask {
    TaskId id;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
