#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# Extra arguments go to ctest (for example: -R Pool).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
werror=OFF
[[ "${CI:-}" == "true" ]] && werror=ON
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Sanitize -DNP_WERROR="$werror" >/dev/null
cmake --build build-test -j"$(bash tools/build-jobs.sh)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"
# The whole binary once more in one process: tests must not lean on a process of their own.
[[ $# -eq 0 ]] && build-test/nebula_tests --gtest_brief=1
bash tests/tools/build_jobs.sh
bash tests/app/headless_runs.sh build-test/nebula-paws
bash tests/app/level_run.sh build-test/nebula-paws
bash tests/app/replays.sh build-test/nebula-paws
# The online service against a throwaway PostgreSQL (skips when the service was not built).
bash server/tests/server_run.sh build-test
# The game's online client and provider against the same kind of throwaway service.
bash server/tests/online_run.sh build-test
# The same runs, byte for byte, from the browser build (Node.js) and the arm64 build (qemu)
# when this machine has their tools.
bash tests/app/determinism/check.sh build-test/nebula-paws
bash tests/app/revive_run.sh build-test/nebula-paws
bash tests/app/powerup_run.sh build-test/nebula-paws
bash tests/app/daily_reward_runs.sh build-test/nebula-paws
bash tests/app/delete_data_run.sh build-test/nebula-paws
bash tests/app/shard_video_run.sh build-test/nebula-paws
bash tests/app/achievement_run.sh build-test/nebula-paws
bash tests/app/link_run.sh build-test/nebula-paws
bash tests/app/store_faults_run.sh build-test/nebula-paws
bash tests/app/record_run.sh build-test/nebula-paws
bash tests/app/window_record_run.sh build-test/nebula-paws
bash tests/app/watch_run.sh build-test/nebula-paws
# The browser version in headless Chromium, when this machine has what it takes.
if [[ $# -eq 0 ]]; then bash tests/web/browser_run.sh build-test/nebula-paws; fi
