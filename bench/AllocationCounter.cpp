/*
 * Replaces the C allocation functions and C++ new with versions that count a call and then forward
 * it to glibc. C++ new goes through the malloc here, so it shows in both counters. When tracing is
 * on and armed, Record also files the caller's stack in a fixed table, which PrintTrace sorts,
 * prints and empties. The table and its lock are static, so that recording an allocation needs no
 * heap of its own.
 */
#include "bench/AllocationCounter.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc lets a program replace malloc by defining it; forwarding to the library's own entry
// points keeps one heap, so memory from either side may be freed by the other.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> newAllocations{0};

struct Stack {
    void* frames[16];
    int depth = 0;
    uint64_t count = 0;
};
// Once the table is full, stacks not yet in it are dropped, while those already there go on being
// counted.
constexpr int maxStacks = 512;
Stack stacks[maxStacks];
int stackCount = 0;
bool tracing = false;  // NP_ALLOCATION_TRACE is set
std::atomic<bool> armed{false};
// Set while this thread records, so an allocation made by backtrace itself is counted but does not
// enter Record again.
thread_local bool inTrace = false;
std::atomic_flag tableLock = ATOMIC_FLAG_INIT;  // art is rasterised on threads

// Call it with the trace disarmed: it holds the table lock while printing, and an allocation
// recorded meanwhile on this thread would wait for that lock forever.
void PrintTrace(const char* what) {
    while (tableLock.test_and_set(std::memory_order_acquire)) {
    }
    std::sort(stacks, stacks + stackCount,
              [](const Stack& a, const Stack& b) { return a.count > b.count; });
    std::fprintf(stderr, "Allocations %s, by call stack (%d stacks):\n", what, stackCount);
    for (int i = 0; i < std::min(stackCount, 40); i++) {
        std::fprintf(stderr, "%llu x\n", static_cast<unsigned long long>(stacks[i].count));
        // Writes straight to file descriptor 2 without calling malloc, unlike backtrace_symbols.
        backtrace_symbols_fd(stacks[i].frames, stacks[i].depth, 2);
    }
    // Forgets the whole table, including stacks beyond the 40 printed.
    stackCount = 0;
    tableLock.clear(std::memory_order_release);
}

struct TraceSetup {
    TraceSetup() {
        tracing = std::getenv("NP_ALLOCATION_TRACE") != nullptr;
        if (!tracing) return;
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder now, not inside an allocation
    }
} traceSetup;

void Record() {
    if (!tracing || !armed.load(std::memory_order_relaxed) || inTrace) return;
    inTrace = true;
    Stack s;
    s.depth = backtrace(s.frames, 16);
    while (tableLock.test_and_set(std::memory_order_acquire)) {
    }
    int i = 0;
    // Compares just the frames that were filled in, since the rest of the array is not
    // initialised: a depth of 3 compares three pointers.
    while (i < stackCount && (stacks[i].depth != s.depth ||
                              std::memcmp(stacks[i].frames, s.frames,
                                          sizeof(void*) * static_cast<size_t>(s.depth)) != 0))
        i++;
    if (i == stackCount && stackCount < maxStacks) stacks[stackCount++] = s;
    if (i < stackCount) stacks[i].count++;
    tableLock.clear(std::memory_order_release);
    inTrace = false;
}

// Counts calls, not live blocks: a realloc adds one whether or not the block moves, and a call
// that then fails is counted too.
void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Record();
}
}  // namespace

uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
uint64_t NewAllocationCount() { return newAllocations.load(std::memory_order_relaxed); }

void ArmAllocationTrace(bool on) { armed.store(on, std::memory_order_relaxed); }

void PrintAllocationTrace(const char* what) {
    if (tracing) PrintTrace(what);
}

extern "C" {
void* malloc(size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    // Reports failure by its return value, as posix_memalign does, and leaves *out untouched.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t size) {
    newAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwards to the single form, which does the counting, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
