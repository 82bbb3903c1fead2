#!/usr/bin/env bash
# The arm64 desktop build against the desktop build: builds the program with Debian's cross
# compiler and arm64 libraries (Box2D from its Debian source, float contraction off, since the
# arm64 package fuses multiply-adds), plays every replay and random run under qemu and
# compares each trace and digest with the desktop build's, left in EXPECTED by play_all.sh.
# Skipped with a message when the cross compiler or qemu is missing (tools/install-cross.sh).
# Usage: tests/app/determinism/arm64.sh EXPECTED_DIR
set -euo pipefail
cd "$(dirname "$0")/../../.."
root=$(pwd)
expected=$1
if ! command -v aarch64-linux-gnu-g++ >/dev/null || ! command -v qemu-aarch64-static >/dev/null ||
    [[ ! -f /usr/lib/aarch64-linux-gnu/pkgconfig/sdl2.pc ]]; then
    echo "SKIP the arm64 build: no cross compiler, qemu or arm64 libraries (tools/install-cross.sh)"
    exit 0
fi
out="$root/build-arm64"
prefix="$out/prefix"
jobs=$(bash tools/build-jobs.sh)
mkdir -p "$out/src"

# Box2D 2.4.1 from Debian's source, the version the other builds link.
if [[ ! -f "$prefix/.built-box2d-2.4.1-3" ]]; then
    if [[ ! -d "$out/src/box2d-2.4.1" ]]; then
        if [[ -d build-web/src/box2d-2.4.1 ]]; then
            cp -r build-web/src/box2d-2.4.1 "$out/src/"
        else
            (cd "$out/src" && apt-get source -qq --download-only box2d=2.4.1-3 >/dev/null &&
                dpkg-source -x -q box2d_2.4.1-3.dsc box2d-2.4.1 >/dev/null) ||
                { echo "Cannot fetch Box2D's Debian source (deb-src entries: tools/web/build-deps.sh adds them)" >&2; exit 1; }
        fi
    fi
    cmake -S "$out/src/box2d-2.4.1" -B "$out/box2d" -DCMAKE_TOOLCHAIN_FILE="$root/tools/arm64-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS=-ffp-contract=off \
        -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBUILD_SHARED_LIBS=OFF >"$out/box2d.log" 2>&1 &&
        cmake --build "$out/box2d" -j"$jobs" >>"$out/box2d.log" 2>&1 &&
        cmake --install "$out/box2d" >>"$out/box2d.log" 2>&1 ||
        { tail -20 "$out/box2d.log"; echo "Building Box2D for arm64 failed: $out/box2d.log" >&2; exit 1; }
    touch "$prefix/.built-box2d-2.4.1-3"
fi

cmake -S . -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$root/tools/arm64-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF -DNP_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" \
    >"$out/game.log" 2>&1 || { tail -20 "$out/game.log"; echo "Configuring the arm64 build failed" >&2; exit 1; }
cmake --build "$out/game" -j"$jobs" --target nebula-paws >>"$out/game.log" 2>&1 ||
    { grep -A3 error "$out/game.log" | head -30; echo "The arm64 build failed: $out/game.log" >&2; exit 1; }
printf '#!/bin/sh\nexec qemu-aarch64-static "%s" "$@"\n' "$out/game/nebula-paws" >"$out/nebula-paws.sh"
chmod +x "$out/nebula-paws.sh"
file "$out/game/nebula-paws" | grep -q "ARM aarch64" || { echo "FAIL the arm64 build is not an arm64 program"; exit 1; }

rm -rf "$out/runs"
bash tests/app/determinism/play_all.sh "$out/nebula-paws.sh" "$out/runs" >"$out/play.log" ||
    { grep FAIL "$out/play.log"; exit 1; }
bash tests/app/determinism/compare.sh "$expected" "$out/runs" "arm64 (qemu)"
