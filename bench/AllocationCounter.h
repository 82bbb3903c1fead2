#pragma once

#include <cstdint>

// Counts heap allocations made through operator new in this program, so benchmarks can
// report allocations per iteration next to their times.
uint64_t AllocationCount();
