#!/usr/bin/env bash
# Installs the Debian packages the browser build and its test need: Emscripten, the tools
# that unpack and prepare Debian source packages, Node.js for the test and Chromium to run it.
# Does nothing when they are all present; uses sudo when not run as root.
set -euo pipefail

packages=(
  emscripten cmake make pkg-config dpkg-dev xz-utils
  tcl                  # SQLite generates its single-file source with tclsh
  nlohmann-json3-dev   # header only: the browser build reads the same headers
  nodejs npm chromium
)
[[ "${1:-}" == "--no-browser" ]] && packages=("${packages[@]:0:${#packages[@]}-3}")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    # Node.js may come from another packaging of it that already brings npm.
    if [[ "$p" == npm ]] && command -v npm >/dev/null; then continue; fi
    if [[ "$p" == nodejs ]] && command -v node >/dev/null; then continue; fi
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
