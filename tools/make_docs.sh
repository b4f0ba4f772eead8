#!/usr/bin/env bash
# Regenerates every picture of the README in docs/: the program screenshots, the strike GIF and
# the gait charts, installing what it needs; builds into build/ (or $KENDO_BUILD).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
docs=$root/docs
tools=$root/tools
. "$tools/deps.sh"
ensure_packages gnuplot-nox imagemagick
# The tools use Debian's ImageMagick, in /usr/bin.
convert=/usr/bin/convert
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$docs"

# name, program, keys. The textured pictures are stored with 256 colours to keep them small.
shot() {
  "$tools/snap.sh" "$2" "$3" "$tmp/$1.png" >/dev/null
  "$convert" "$tmp/$1.png" -strip -colors 256 "PNG8:$docs/$1.png"
  echo "make_docs.sh: docs/$1.png ($2 \"$3\")"
}
shot scene kendo_scene ""
shot scene-garden kendo_scene "b*21 h*40 z s*3"
shot scene-strike kendo_scene "z*4 s*3 j*3"
shot plain kendo_plain ""
shot plain-filled kendo_plain "w"
shot poser kendo_poser "h h h y y y y u u w s*3"

# One whole strike cycle seen from the side: the first 8 frames (the start and the camera keys)
# are dropped, the rest scaled down and mapped onto one shared palette of 64 colours.
"$tools/snap.sh" kendo_scene "z*4 s*3 j*27" "$tmp/last.png" --gif "$tmp/strike.gif" >/dev/null
"$convert" "$tmp/strike.gif[8-34]" -coalesce -resize 360x280 +append -colors 64 -unique-colors \
  "$tmp/palette.gif"
"$convert" "$tmp/strike.gif[8-34]" -coalesce -resize 360x280 +dither -remap "$tmp/palette.gif" \
  -layers Optimize "$docs/strike.gif"
echo "make_docs.sh: docs/strike.gif (kendo_scene, 27 strike steps)"

for gen in walk run strike; do
  "$tools/gait_chart.sh" kendo_scene "$gen" "$docs/gait-$gen.png" >/dev/null
  echo "make_docs.sh: docs/gait-$gen.png"
done
