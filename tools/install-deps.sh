#!/usr/bin/env bash
# Installs the Debian packages the game and its tests build against.
# Does nothing when they are all present; uses sudo when not run as root (apt-install.sh).
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libsqlite3-dev nlohmann-json3-dev
  libcurl4-openssl-dev  # the online service's client (libcurl is loaded when first used)
  libcpp-httplib-dev  # a real HTTP server on the loopback for the client's tests
  sqlite3  # the tests read the saved state as a player's device would hold it
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb  # a display in memory: the test of a run recorded in a real window
  # The fonts beyond Quicksand, cut to the string tables' characters at build time.
  fonttools fonts-noto-core fonts-noto-cjk
)
# ./fuzz.sh builds with clang and links libFuzzer; the test build replays the corpora with gcc.
[[ ${1:-} == --fuzz ]] && packages+=(clang-14 libclang-rt-14-dev)
# ./bench.sh draws in a real window on a virtual X display (xvfb-run needs xauth).
[[ ${1:-} == --bench ]] && packages+=(xvfb xauth)
# tools/measure_mix.py measures integrated loudness with ffmpeg's ebur128 filter.
[[ ${1:-} == --sound ]] && packages+=(ffmpeg)
# tools/colour_vision.py shows screenshots as players with a colour vision deficiency see them.
[[ ${1:-} == --colour ]] && packages+=(python3-pil python3-numpy)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
# The online service (server/) and its tests: PostgreSQL and the libraries it builds with.
bash "$(dirname "$0")/../server/install-deps.sh"
