#pragma once

#include <cstdint>
#include <random>

// Uniform random numbers, seedable so that tests and replays see the same draws.
//
// The engine is std::mt19937, whose output the C++ standard fixes; the standard's
// distributions it does not fix (libstdc++ and libc++ map the same engine output to different
// numbers), so the mapping to a range is ours and the same on every build.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine(seed) {}
    void Seed(uint32_t seed) { engine.seed(seed); }

    // A whole number in min .. max - 1 (min when the range is empty).
    int Range(int min, int maxExclusive);
    // A real number in min .. max, both included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }

    // A hash of the generator's state, for a run's final-state digest: what the next
    // draws would be, without taking them.
    uint64_t StateHash() const;

  private:
    // A whole number in 0 .. count - 1, every one as likely (count from 1 to 2^32).
    uint32_t Below(uint64_t count);

    std::mt19937 engine;
};
