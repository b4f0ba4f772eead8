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

# kendo_scene's glTF asset as three.js draws it in headless Chromium: its first frame through its
# own camera, and the strike at its fourth press from the side.
ensure_web chromium npm
(cd "$root" && ensure_browser_driver)
build=${KENDO_BUILD:-$root/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target kendo_gltf >/dev/null
"$build/bin/kendo_gltf" kendo_scene -o "$tmp/kendo_scene.glb"
node "$tools/gltf/picture.mjs" "$tmp/kendo_scene.glb" "$tmp/gltf.png" strike 4 >/dev/null
"$convert" "$tmp/gltf.png" -strip -colors 256 "PNG8:$docs/gltf.png"
echo "make_docs.sh: docs/gltf.png (kendo_scene.glb in three.js, the strike's fourth press)"
