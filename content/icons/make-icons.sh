#!/usr/bin/env bash
# Makes the icon's PNGs from its one drawing, tessora.svg: tessora-N.png at the sizes of the hicolor
# theme that the package installs, and the program's own 64-pixel icon in src/resources/. Run by hand
# when the drawing changes (scripts/setup --dev installs rsvg-convert); the build uses the committed PNGs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v rsvg-convert >/dev/null; then
  echo "make-icons.sh: rsvg-convert is missing (scripts/setup --dev installs librsvg2-bin)" >&2
  exit 1
fi
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" "$here/tessora.svg" --output "$here/tessora-$size.png"
done
cp "$here/tessora-64.png" "$here/../../src/resources/tessora.png"
