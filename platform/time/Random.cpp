#include "platform/time/Random.h"

uint32_t Random::Below(uint64_t count) {
    // Plain rejection: of the engine's 2^32 outputs, the top (2^32 mod count) would make the
    // low results more likely, so those are drawn again.
    constexpr uint64_t outputs = uint64_t{1} << 32;
    const uint64_t usable = outputs - outputs % count;
    uint64_t u = engine();
    while (u >= usable) u = engine();
    return static_cast<uint32_t>(u % count);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const int64_t span = int64_t{maxExclusive} - min;
    return static_cast<int>(min + static_cast<int64_t>(Below(static_cast<uint64_t>(span))));
}

float Random::Range(float min, float max) {
    if (max < min) return Range(max, min);
    // Both bounds can come out: draw on a fine integer grid over the closed range.
    constexpr uint32_t steps = 1u << 24;
    const uint32_t k = Below(uint64_t{steps} + 1);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

uint64_t Random::StateHash() const {
    // The next full state's worth of outputs determine the state; FNV-1a over them.
    std::mt19937 copy = engine;
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < std::mt19937::state_size; i++) {
        hash ^= copy();
        hash *= 1099511628211ull;
    }
    return hash;
}
