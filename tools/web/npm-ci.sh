#!/usr/bin/env bash
# Installs tools/web's npm packages (the service worker's build tools, the browser test's and the
# audits' drivers) exactly as the lock file pins them, when they are missing or the lock changed.
set -euo pipefail
cd "$(dirname "$0")"
if ! cmp -s package-lock.json node_modules/.installed-lock.json; then
  npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.installed-lock.json
fi
