#!/usr/bin/env bash
# Builds the release benchmarks and prints their figures: the engine micro-benchmarks (extra
# arguments go to Google Benchmark), start-up and menu drawing, five minutes of the hard level
# played headless, the same drawn offscreen and in a window on each drawing path; then the
# browser version's figures when it is built.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh --bench
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF -DNP_BENCH=ON >/dev/null
cmake --build build-release -j"$(bash tools/build-jobs.sh)" --target nebula_bench nebula_startup_bench nebula_level_bench \
    nebula_draw_bench nebula_window_bench nebula-paws
build-release/nebula_bench "$@"
build-release/nebula_startup_bench
build-release/nebula_level_bench
build-release/nebula_draw_bench
# A real window on a virtual display big enough for a 1080x1920 one (software GL there).
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x2048x24" build-release/nebula_window_bench
else
  echo "No xvfb-run: tools/install-deps.sh --bench installs it for the window figures"
fi
# The browser version's figures, once it is built (tools/web/build.sh, or the test command).
if [[ -f build-web/site/index.wasm ]]; then
  node tools/web/bench.mjs build-web/site
  node tools/web/start-bench.mjs build-web/site
else
  echo "No browser build in build-web/site: tools/web/build.sh makes one for its figures"
fi
