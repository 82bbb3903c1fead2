#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF -DNP_BENCH=OFF >/dev/null
cmake --build build-release -j"$(bash tools/build-jobs.sh)" --target nebula-paws
exec build-release/nebula-paws "$@"
