#!/usr/bin/env bash
# Makes the home-screen icons into a site folder's icons/: the cat's helmet from the game's own
# art on the menu's night sky, at the sizes phones ask for. The maskable copy keeps the cat
# inside the middle circle a launcher may cut the icon down to.
# Usage: tools/web/make-icons.sh SITE_FOLDER
set -euo pipefail
cd "$(dirname "$0")/../.."
out="$1/icons"
mkdir -p "$out"
command -v rsvg-convert >/dev/null ||
  { echo "rsvg-convert is missing (Debian's librsvg2-bin; tools/web/install-deps.sh)" >&2; exit 1; }

# SIZE is the side of the cat's head (its art is a 100-unit square, the helmet centred at
# 50,30) within a 100-unit icon.
icon_svg() {
  local size="$1" head
  # The art without its own outer <svg> element, nested in ours at the size asked.
  head="$(sed -e '1d' -e '$d' assets/sprites/cat_head_0.svg)"
  cat <<SVG
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100" width="100" height="100">
<defs>
<linearGradient id="icon-sky" x1="0%" y1="0%" x2="0%" y2="100%">
  <stop offset="0" stop-color="#0B1026"/><stop offset="0.55" stop-color="#16204A"/><stop offset="1" stop-color="#2A1F5C"/>
</linearGradient>
<radialGradient id="icon-nebula" cx="50%" cy="50%" r="50%">
  <stop offset="0" stop-color="#3B2F7A" stop-opacity="0.6"/><stop offset="1" stop-color="#3B2F7A" stop-opacity="0"/>
</radialGradient>
</defs>
<rect width="100" height="100" fill="url(#icon-sky)"/>
<circle cx="50" cy="54" r="46" fill="url(#icon-nebula)"/>
<svg x="$(( (100 - size) / 2 ))" y="$(( (100 - size) / 2 + size / 5 ))" width="$size" height="$size" viewBox="0 0 100 100">
$head
</svg>
</svg>
SVG
}

icon_svg 120 >"$out/icon.svg"
icon_svg 84 >"$out/maskable.svg"
for px in 192 512; do
  rsvg-convert -w "$px" -h "$px" "$out/icon.svg" -o "$out/icon-$px.png"
  rsvg-convert -w "$px" -h "$px" "$out/maskable.svg" -o "$out/maskable-$px.png"
done
# iOS takes the home-screen icon from the page, not the manifest, and rounds its corners.
rsvg-convert -w 180 -h 180 "$out/icon.svg" -o "$out/apple-touch-icon.png"
rm "$out/icon.svg" "$out/maskable.svg"
