#!/usr/bin/env bash
# The job count every build script uses (run.sh, test.sh) honours CMAKE_BUILD_PARALLEL_LEVEL.
# Usage: tests/tools/build_jobs.sh
set -uo pipefail
jobs=$(dirname "$0")/../../tools/build-jobs.sh
failed=0
expect() {  # WHAT WANT GOT
    if [[ "$3" == "$2" ]]; then echo "ok   $1"; else echo "FAIL $1: wanted $2, got $3"; failed=1; fi
}
expect "CMAKE_BUILD_PARALLEL_LEVEL=3 gives 3 jobs" 3 "$(CMAKE_BUILD_PARALLEL_LEVEL=3 bash "$jobs")"
auto=$(env -u CMAKE_BUILD_PARALLEL_LEVEL bash "$jobs")
expect "unset, it counts cores and memory" 1 "$((auto >= 1 && auto <= $(nproc)))"
expect "a value that is not a count is ignored" "$auto" "$(CMAKE_BUILD_PARALLEL_LEVEL=lots bash "$jobs")"
grep -q 'build-jobs.sh' "$(dirname "$0")/../../run.sh"
expect "run.sh takes its job count from it" 0 $?
readme=$(dirname "$0")/../../README.md
grep -q 'CMAKE_BUILD_PARALLEL_LEVEL=4 ./run.sh' "$readme"
expect "the README gives the job-count variable" 0 $?
grep -q 'JOBS=4 tools/web/build.sh' "$readme" && grep -q 'JOBS:-8' "$(dirname "$0")/../../tools/web/build.sh"
expect "the README gives the browser build's JOBS, which the build reads" 0 $?
exit $failed
