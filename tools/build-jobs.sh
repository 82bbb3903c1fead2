#!/usr/bin/env bash
# Prints how many compile jobs to run: one per core, but no more than the free memory holds
# (a sanitizer build of one source takes up to about 600 MB), and at least one.
cores=$(nproc)
avail_mb=$(awk '/MemAvailable/ {print int($2 / 1024)}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((avail_mb / 700))
jobs=$((by_memory < cores ? by_memory : cores))
echo $((jobs < 1 ? 1 : jobs))
