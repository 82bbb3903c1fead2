#!/usr/bin/env bash
# The saved state under faults the unit tests cannot make: a small real file system that
# fills up (tmpfs, mounted in a private namespace), and a file locked by another process when
# the game quits. Usage: tests/app/store_faults_run.sh path/to/nebula-paws
source "$(dirname "$0")/lib.sh" "$@"
tests="$(dirname "$game")/nebula_tests"

# --- small disks: every pickup committed while there was room survives ---
disk="$work/disk"
mkdir -p "$disk"
as_root=(unshare -rm)
[[ $(id -u) -eq 0 ]] && as_root=(unshare -m)
if ! "${as_root[@]}" sh -c "mount -t tmpfs -o size=64k tmpfs '$disk'" 2>/dev/null; then
    echo "skip small disks: cannot mount a tmpfs here (neither root nor user namespaces)"
else
    for size in 256k 128k 64k; do
        "${as_root[@]}" sh -c "mount -t tmpfs -o size=$size tmpfs '$disk' &&
            NEBULA_SMALL_DISK='$disk' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
            '$tests' --gtest_filter='StoreSmallDisk.*' --gtest_brief=1" >"$work/disk-$size.log" 2>&1
        status=$?
        if [[ $status == 0 ]] && grep -q "PASSED.*1 test" "$work/disk-$size.log"; then
            pass "a $size disk keeps every pickup committed while there was room"
        else
            fail "a $size disk keeps every pickup committed while there was room" "$(cat "$work/disk-$size.log")"
        fi
    done
fi

# --- quitting with the file locked: said plainly, and a non-zero exit ---
data="$work/locked"
play first --frames 5 --dt 0.016 --data-dir "$data"
# Held past the launch's wait (5 s) and the quit's (3 s): the game's changes cannot land.
(echo "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE entries SET int_value = int_value;"
 sleep 14) | sqlite3 "$data/save.db" >/dev/null &
holder=$!
sleep 0.5
printf '1.0 click Accept Button\n' >"$work/accept.txt"
play locked --frames 120 --dt 0.016 --data-dir "$data" --input "$work/accept.txt"
wait "$holder"
expect_exit "quitting with the file locked says what was not saved and exits 4" locked 4 \
    "^Not saved: .* could not be written to .*save.db"
finish
