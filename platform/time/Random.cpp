#include "platform/time/Random.h"

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine);
}

float Random::Range(float min, float max) {
    if (max < min) return Range(max, min);
    // Both bounds can come out: draw on a fine integer grid over the closed range.
    constexpr uint32_t steps = 1u << 24;
    uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(engine);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}
