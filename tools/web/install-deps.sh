#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test need: Emscripten, the tools
# that unpack and prepare Debian source packages, the icon and compression tools of the build,
# Node.js for the build and the test, and Chromium to run it.
# Does nothing when they are all present; uses sudo when not run as root (../apt-install.sh).
set -euo pipefail

packages=(
  emscripten cmake make pkg-config dpkg-dev xz-utils
  tcl                  # SQLite generates its single-file source with tclsh
  nlohmann-json3-dev   # header only: the browser build reads the same headers
  librsvg2-bin         # rsvg-convert: the home-screen icons from the game's SVG art
  brotli gzip          # the precompressed copies a server sends instead of the files
  fonttools fonts-noto-core fonts-noto-cjk  # the fonts beyond Quicksand, cut at build time
  nodejs npm chromium
)
# The build itself needs Node.js and npm too (the service worker is made with workbox-build).
[[ "${1:-}" == "--no-browser" ]] && packages=("${packages[@]:0:${#packages[@]}-1}")

# Node.js may come from another packaging of it that already brings npm.
wanted=()
for p in "${packages[@]}"; do
  [[ "$p" == npm ]] && command -v npm >/dev/null && continue
  [[ "$p" == nodejs ]] && command -v node >/dev/null && continue
  wanted+=("$p")
done
bash "$(dirname "$0")/../apt-install.sh" "${wanted[@]}"
