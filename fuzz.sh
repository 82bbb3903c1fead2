#!/usr/bin/env bash
# Fuzzes the parsers of outside input with clang's libFuzzer, every target at once (one core
# each), for SECONDS per target (default 60). A crash, hang or sanitizer report leaves its
# reproducer in fuzz/findings/<target>/; the grown corpus stays in build-fuzz/corpus/.
# Usage: ./fuzz.sh [SECONDS] [TARGET ...]   targets: level_loader achievement_loader
#                                                     rich_text input_script replay
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh --fuzz
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(level_loader achievement_loader rich_text input_script replay)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Fuzz -DCMAKE_CXX_COMPILER=clang++-14 \
    -DNP_FUZZ=ON -DNP_TESTS=OFF -DNP_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"${FUZZ_BUILD_JOBS:-4}" --target "${targets[@]/#/fuzz_}"

declare -A dict=([level_loader]=json [achievement_loader]=json [rich_text]=rich [input_script]=script [replay]=replay)
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t" "fuzz/findings/$t"
    build-fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="fuzz/${dict[$t]}.dict" -artifact_prefix="fuzz/findings/$t/" -print_final_stats=1 \
        "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"build-fuzz/$t.log" 2>&1 &
done
wait || true

status=0
for t in "${targets[@]}"; do
    runs=$(grep -m1 'stat::number_of_executed_units' "build-fuzz/$t.log" | awk '{print $2}')
    found=$(find "fuzz/findings/$t" -type f | wc -l)
    echo "$t: ${runs:-?} executions, $found finding(s) in fuzz/findings/$t (log build-fuzz/$t.log)"
    [[ $found -eq 0 && -n $runs ]] || status=1
done
exit $status
