#!/usr/bin/env bash
# Writes a brotli (.br) and a gzip (.gz) copy beside each of a site folder's compressible files,
# at the strongest settings, once: a server sends a copy instead of compressing on every request.
# A copy is kept while its file is not newer (each copy is given its file's own time).
# Usage: tools/web/compress.sh SITE_FOLDER
set -euo pipefail
for tool in brotli gzip; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is missing (Debian's $tool; tools/web/install-deps.sh)" >&2; exit 1; }
done
for file in "$1"/*.html "$1"/*.js "$1"/*.wasm "$1"/*.data "$1"/*.webmanifest "$1"/assets/*/*.wav; do
  [[ -f "$file" ]] || continue
  [[ -f "$file.br" && ! "$file" -nt "$file.br" ]] || { brotli --force --best --keep "$file" && touch -r "$file" "$file.br"; }
  [[ -f "$file.gz" && ! "$file" -nt "$file.gz" ]] || gzip --force --best --keep --no-name "$file"
done
