#pragma once

#include <cstdint>
#include <random>

// Uniform random numbers, seedable so that tests and replays see the same draws.
class Random {
  public:
    explicit Random(uint32_t seed = 1) : engine(seed) {}
    void Seed(uint32_t seed) { engine.seed(seed); }

    // A whole number in min .. max - 1 (min when the range is empty).
    int Range(int min, int maxExclusive);
    // A real number in min .. max, both included.
    float Range(float min, float max);
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937 engine;
};
