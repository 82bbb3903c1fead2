#!/usr/bin/env bash
# The browser build against the desktop build: builds the game with Emscripten as a headless
# Node.js program (NP_WEB_NODE: the page's code and libraries, the disk read directly), plays
# every replay and random run under Node.js and compares each trace and digest with the
# desktop build's, left in EXPECTED by play_all.sh.
# Skipped with a message when Emscripten or Node.js is missing (tools/web/install-deps.sh).
# Usage: tests/app/determinism/web.sh EXPECTED_DIR
set -euo pipefail
cd "$(dirname "$0")/../../.."
root=$(pwd)
expected=$1
if ! command -v emcc >/dev/null || ! command -v node >/dev/null; then
    echo "SKIP the browser build under Node.js: no emcc or node (tools/web/install-deps.sh)"
    exit 0
fi
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"  # as tools/web/build.sh
out="$root/build-web"
prefix="$out/prefix"
bash tools/web/build-deps.sh "$out"
emcmake cmake -S . -B "$out/node" -DNP_WEB_NODE=ON -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF \
    -DNP_BENCH=OFF -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$out/node.log" 2>&1 ||
    { tail -20 "$out/node.log"; echo "Configuring the Node.js build failed: $out/node.log" >&2; exit 1; }
cmake --build "$out/node" -j"${JOBS:-$(bash tools/build-jobs.sh)}" --target nebula-paws >>"$out/node.log" 2>&1 ||
    { grep -A3 error "$out/node.log" | head -30; echo "The Node.js build failed: $out/node.log" >&2; exit 1; }
printf '#!/bin/sh\nexec node "%s" "$@"\n' "$out/node/nebula-paws.js" >"$out/nebula-paws-node.sh"
chmod +x "$out/nebula-paws-node.sh"

rm -rf "$out/runs"
bash tests/app/determinism/play_all.sh "$out/nebula-paws-node.sh" "$out/runs" >"$out/play.log" ||
    { grep FAIL "$out/play.log"; exit 1; }
bash tests/app/determinism/compare.sh "$expected" "$out/runs" "browser build (Node.js)"
