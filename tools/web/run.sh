#!/usr/bin/env bash
# The one command for the browser version: installs what it needs (Debian packages), builds
# it and serves it on localhost, printing the address. Open that address in a browser; a
# phone on the same network needs a host address instead (see the README).
# Usage: tools/web/run.sh [port]   (default 8080)
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/web/install-deps.sh
bash tools/web/build.sh
exec node tools/web/serve.mjs build-web/site "${1:-8080}"
