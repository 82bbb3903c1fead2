#!/usr/bin/env bash
# Installs what the arm64 build of the determinism check needs: Debian's cross compiler, qemu
# to run arm64 programs here, and the arm64 libraries the game links, from Debian multiarch.
# Box2D is not among them: tests/app/determinism/arm64.sh builds it from its Debian source
# without contracted float operations (the arm64 package's own build fuses them).
set -euo pipefail
here="$(dirname "$0")"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  as_root=()
  [[ $(id -u) -ne 0 ]] && as_root=(sudo)
  echo "Adding the arm64 architecture to dpkg"
  "${as_root[@]}" dpkg --add-architecture arm64
fi
# Multiarch wants the same version of a library for both architectures, so this may bring
# amd64 libraries up to the archive's current version too.
bash "$here/apt-install.sh" g++-aarch64-linux-gnu qemu-user-static dpkg-dev cmake \
  libsdl2-dev:arm64 libsdl2-image-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-mixer-dev:arm64 \
  libsqlite3-dev:arm64 nlohmann-json3-dev libcurl4-openssl-dev:arm64 \
  file libjack-dev:arm64  # SDL2_mixer's MIDI library asks for a JACK: the one amd64 has
