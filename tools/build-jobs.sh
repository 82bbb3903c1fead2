#!/usr/bin/env bash
# Prints how many compile jobs to run: CMAKE_BUILD_PARALLEL_LEVEL when it is set (the variable
# CMake itself reads, so a shared machine can hold every build script down with it), else one
# per core, but no more than the free memory holds (a sanitizer build of one source takes up
# to about 600 MB), and at least one.
if [[ "${CMAKE_BUILD_PARALLEL_LEVEL:-}" =~ ^[1-9][0-9]*$ ]]; then
    echo "$CMAKE_BUILD_PARALLEL_LEVEL"
    exit 0
fi
cores=$(nproc)
avail_mb=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((avail_mb / 700))
jobs=$((by_memory < cores ? by_memory : cores))
echo $((jobs < 1 ? 1 : jobs))
