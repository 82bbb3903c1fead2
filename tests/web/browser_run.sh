#!/usr/bin/env bash
# The browser test, from a clean clone: builds the browser version (its libraries from Debian
# source packages the first time, about three minutes with 8 jobs; then only what changed),
# installs the test's npm packages from the lock file and plays the page in headless Chromium.
# Skips, saying why, when Emscripten, Chromium, Node.js or tclsh is missing: the test command
# does not install them (tools/web/install-deps.sh does). Its argument, the desktop program
# (build-test/nebula-paws by default), replays the run the page recorded.
set -euo pipefail
cd "$(dirname "$0")/../.."

missing=()
command -v emcc >/dev/null || missing+=("emcc (Debian's emscripten)")
# The test itself looks for the same: $CHROMIUM, else chromium on PATH.
[[ -n "${CHROMIUM:-}" ]] || command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  missing+=("chromium")
command -v node >/dev/null && command -v npm >/dev/null || missing+=("node and npm")
command -v tclsh >/dev/null || missing+=("tclsh (Debian's tcl)")
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "SKIPPED the browser test: no ${missing[*]}; tools/web/install-deps.sh installs them"
  exit 0
fi

bash tools/web/build.sh   # also installs the npm packages from the lock file
node tests/web/browser_test.mjs build-web/site "build-web/screenshots" "${1:-build-test/nebula-paws}"
