#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site, ready for any static web host:
# index.html, index.js, index.wasm and index.data (the assets), and the music fetched after the
# first frame (assets/audio/); the app's manifest, its icons
# and its service worker (sw.js); and a brotli (.br) and a gzip (.gz) copy of each text file.
# Builds the libraries first when they are missing (tools/web/build-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$(pwd)/build-web"
prefix="$out/prefix"
# Emscripten's JS tools need Debian's node modules (acorn), which another Node.js build
# does not look for by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

bash tools/web/build-deps.sh "$out"
emcmake cmake -S . -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DNP_TESTS=OFF -DNP_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >"$out/game.log" 2>&1 ||
  { tail -30 "$out/game.log"; echo "Configuring the browser build failed: $out/game.log" >&2; exit 1; }
cmake --build "$out/game" -j"${JOBS:-8}" --target nebula-paws >"$out/game.log" 2>&1 ||
  { grep -i -A3 "error" "$out/game.log" | head -60; echo "The browser build failed: $out/game.log" >&2; exit 1; }
site="$out/site"
mkdir -p "$site"
# -p keeps the link's times, so an unchanged file is not compressed again below.
cp -p "$out/game/index.html" "$out/game/index.js" "$out/game/index.wasm" "$out/game/index.data" \
  tools/web/manifest.webmanifest "$site/"
# The files the page fetches after its first frame, at the path it asks for them by.
cp -pr "$out/game/assets" "$site/"
bash tools/web/make-icons.sh "$site"
bash tools/web/npm-ci.sh
node tools/web/make-sw.mjs "$site"
bash tools/web/compress.sh "$site"
echo "Browser build ready in $site"
