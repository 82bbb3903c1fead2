#pragma once

#include <cstdint>

// Counts heap allocations made anywhere in this program (C++ new and C's malloc family, so
// SDL's and the libraries' own allocations count too), so benchmarks can report allocations
// per iteration next to their times.
uint64_t AllocationCount();
// Of those, the ones made through C++ new: the game's own code and its C++ libraries, where the
// rest are C libraries' own (SDL's software renderer makes scratch surfaces as it draws).
uint64_t NewAllocationCount();

// With NP_ALLOCATION_TRACE set in the environment, every allocation made while the trace is
// armed has its call stack recorded; PrintAllocationTrace prints the stacks seen most often
// since the last print to stderr (as addresses to hand to addr2line, with tools/alloc-stacks.py)
// and forgets them. Without the variable these do nothing.
void ArmAllocationTrace(bool armed);
void PrintAllocationTrace(const char* what);
