#!/usr/bin/env bash
# Regenerates every picture the README and the manual's pages show: in docs/ the program
# screenshots, the strike GIF, the gait charts and the glTF asset's pictures, in web/ the web
# edition's pages on a laptop and on a phone upright and lying; the same bytes on every run of the
# same build. Installs what it needs and builds into build/ (or $KENDO_BUILD; the web pages' site
# always from build/).
set -euo pipefail
usage='usage: tools/make_docs.sh [--out DIR] [NAME...] | tools/make_docs.sh --list [--browser|--files]
  Regenerates every picture of the README and the manual, byte for byte the same on every run:
  in docs/ the screenshots, the strike GIF, the gait charts and the glTF asset in three.js and in
  Blender, in web/ the web pages on a laptop (page.png) and a phone upright and lying (phone.png,
  lying.png); with --out DIR, all in DIR. NAME picks some of them by file name, such as
  scene-garden.png or page.png. Builds into build/ (or $KENDO_BUILD; the web site, web/build.sh,
  into build/ and build-web/) and installs gnuplot, ImageMagick, Chromium, emscripten, the node
  packages and Blender when they are missing. --list prints
  each picture made by keys: its name, program and key script (the strike GIF'"'"'s camera keys,
  before its one cycle of strikes); --list --browser the names of those made in a browser;
  --list --files every picture'"'"'s file, from the top of the source tree.'
root=$(cd "$(dirname "$0")/.." && pwd)
tools=$root/tools
out=""
names=()
list=false browser=false files=false
given=" "
while [ $# -gt 0 ]; do
  case $1 in
    --list | --out | --browser | --files)
      [[ $given != *" $1 "* ]] || { echo "make_docs.sh: $1 is given twice" >&2; echo "$usage" >&2; exit 2; }
      given+="$1 " ;;
  esac
  case $1 in
    --help) echo "$usage"; exit 0 ;;
    --list) list=true; shift ;;
    --browser) browser=true; shift ;;
    --files) files=true; shift ;;
    --out) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; out=$2; shift 2 ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done

# Each picture: its file, the program, the keys from the program's start. The screenshots keep
# 256 colours without dithering, so that a small change in a picture stays small in its file.
shots=(
  "scene.png|kendo_scene|"
  "scene-garden.png|kendo_scene|b*21 h*40 z s*3"
  "scene-strike.png|kendo_scene|z*4 s*3 j*3"
  "plain.png|kendo_plain|"
  "plain-filled.png|kendo_plain|w"
  "poser.png|kendo_poser|h h h y y y y u u w s*3"
)
# The web edition's pages in headless Chromium (web/picture.mjs), in web/: on a laptop, on a
# phone's first screen held upright and lying; the last field is web/picture.mjs's screen.
pages=(
  "page.png|kendo_scene|z*4 s*3 j*3|"
  "phone.png|kendo_scene|b*21 h*40 z s*3|--phone"
  "lying.png|kendo_scene|b*21 h*40 x*6 j*8|--lying"
)
# The pictures made in a browser: the pages and the glTF asset in three.js.
in_browser=(page.png phone.png lying.png gltf.png)
# A picture's folder in the source tree: web/ for the pages, docs/ for the rest.
home() { if [[ " ${pages[*]%%|*} " == *" $1 "* ]]; then echo web; else echo docs; fi; }
# One whole strike cycle seen from the side: the camera keys, then as many strikes as the gait
# constants make a cycle (kendo_gait --cycle).
build=${KENDO_BUILD:-$root/build}
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kendo_gait >/dev/null
strikes=$("$build/bin/kendo_gait" kendo_scene strike --cycle)
strike_camera="z*4 s*3"
strike_keys="$strike_camera j*$strikes"
if $list && ! $browser && ! $files; then
  for s in "${shots[@]}" "${pages[@]%|*}"; do echo "$s"; done
  echo "strike.gif|kendo_scene|$strike_camera"
  exit 0
fi
charts=(walk run strike)
all=()
for s in "${shots[@]}" "${pages[@]}"; do all+=("${s%%|*}"); done
all+=(strike.gif gltf.png gltf-blender.png)
for gen in "${charts[@]}"; do all+=("gait-$gen.png"); done
if $list && $files; then
  for name in "${all[@]}"; do echo "$(home "$name")/$name"; done
  exit 0
fi
if $list && $browser; then
  printf '%s\n' "${in_browser[@]}"
  exit 0
fi
[ ${#names[@]} -gt 0 ] || names=("${all[@]}")
for name in "${names[@]}"; do
  [[ " ${all[*]} " == *" $name "* ]] || {
    { echo "make_docs.sh: no picture $name; the pictures:"; echo "${all[*]}" | fold -s -w 96; } >&2
    exit 2
  }
done

. "$tools/deps.sh"
. "$tools/whole_file.sh"
ensure_packages gnuplot-nox imagemagick
# The tools use Debian's ImageMagick, in /usr/bin. PNG files carry no time or date.
convert=/usr/bin/convert
png=(-strip -define png:exclude-chunks=date,time)
private_tmpdir docs
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; remove_private_tmpdir' EXIT
# Each picture is made in $tmp and takes its place whole (place, tools/whole_file.sh).
if [ -n "$out" ]; then
  err=$(mkdir -p "$out" 2>&1) || { echo "make_docs.sh: cannot write $out: ${err##*: }" >&2; exit 1; }
fi
# Where a picture is written: DIR of --out, or its own folder.
at() { if [ -n "$out" ]; then echo "$out/$1"; else echo "$root/$(home "$1")/$1"; fi; }
said() { echo "make_docs.sh: ${1#"$root"/}${2:+ ($2)}"; }

# A slow X server now and then makes a program draw its first frame twice, and Mesa then draws a
# few pixels of a later frame a level apart. The picture kept is that of a run that drew it once:
# the last of Mesa's frames of the program's recorded calls (gl11_frames), to the byte.
shot() { # name program keys
  local run
  cmake --build "$build" -j"$(nproc)" --target gl11_frames >/dev/null
  "$build/bin/gl11_frames" "$2" "$3" "$tmp/frames.rgb"
  for run in 1 2 3 4; do
    "$tools/snap.sh" "$2" "$3" "$tmp/$1" >/dev/null
    "$convert" "$tmp/$1" -depth 8 rgb:"$tmp/window.rgb"
    tail -c "$(stat -c %s "$tmp/window.rgb")" "$tmp/frames.rgb" | cmp -s - "$tmp/window.rgb" && break
    [ "$run" -lt 4 ] ||
      { echo "make_docs.sh: $2 \"$3\": no run of four drew what its recorded calls draw" >&2; exit 1; }
  done
  "$convert" "$tmp/$1" "${png[@]}" +dither -colors 256 "PNG8:$tmp/made.png"
  place "$tmp/made.png" "$(at "$1")"
  said "$(at "$1")" "$2 \"$3\""
}

# A web page in headless Chromium after the keys (web/picture.mjs), over the site web/build.sh
# builds, kept in 256 colours as the screenshots are.
page() { # name program keys [screen]
  ensure_web chromium npm
  (cd "$root" && ensure_browser_driver && web/build.sh >/dev/null)
  node "$root/web/picture.mjs" "$2" "$3" "$tmp/$1" ${4:+"$4"} >/dev/null
  "$convert" "$tmp/$1" "${png[@]}" +dither -colors 256 "PNG8:$tmp/made.png"
  place "$tmp/made.png" "$(at "$1")"
  said "$(at "$1")" "the page of $2 after \"$3\"${4:+, $4}"
}

# The strike GIF: the frames of the start and the camera keys are dropped, the strikes' scaled
# down to two thirds of the window (kWindow, kendo_about --window size) and mapped, in their
# order, onto one shared palette of 64 colours taken from all of them side by side.
strike_gif() {
  local camera frames width height size
  cmake --build "$build" --target kendo_about >/dev/null
  read -r width height < <("$build/bin/kendo_about" --window size)
  size=$((width * 2 / 3))x$((height * 2 / 3))
  camera=$(echo "$strike_camera" |
    awk '{ for (i = 1; i <= NF; i++) k += split($i, p, "*") > 1 ? p[2] : 1 } END { print k }')
  frames="[$((camera + 1))-$((camera + strikes))]"
  "$tools/snap.sh" kendo_scene "$strike_keys" "$tmp/last.png" --gif "$tmp/strike.gif" >/dev/null
  "$convert" "$tmp/strike.gif$frames" -coalesce -resize "$size" +append -colors 64 -unique-colors \
    "$tmp/palette.gif"
  "$convert" "$tmp/strike.gif$frames" -coalesce -resize "$size" +dither -remap "$tmp/palette.gif" \
    -layers Optimize "$tmp/made.gif"
  place "$tmp/made.gif" "$(at strike.gif)"
  said "$(at strike.gif)" "kendo_scene \"$strike_keys\""
}

# kendo_scene's glTF asset as three.js draws it in headless Chromium: its first frame through its
# own camera, and the strike at its fourth press from the side.
gltf_picture() {
  ensure_web chromium npm
  (cd "$root" && ensure_browser_driver)
  local build=${KENDO_BUILD:-$root/build}
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" --target kendo_gltf >/dev/null
  "$build/bin/kendo_gltf" kendo_scene -o "$tmp/kendo_scene.glb"
  node "$tools/gltf/picture.mjs" "$tmp/kendo_scene.glb" "$tmp/gltf.png" strike 4 >/dev/null
  "$convert" "$tmp/gltf.png" "${png[@]}" +dither -colors 256 "PNG8:$tmp/made.png"
  place "$tmp/made.png" "$(at gltf.png)"
  said "$(at gltf.png)" "kendo_scene.glb in three.js, the strike's fourth press"
}

# kendo_scene's skinned asset, placed for an engine, as Blender renders it (tools/gltf_blender.sh
# --render): its first frame through its own camera, and the strike at its fourth press from the
# side.
gltf_blender_picture() {
  ensure_packages blender
  local build=${KENDO_BUILD:-$root/build}
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j"$(nproc)" --target kendo_gltf >/dev/null
  "$build/bin/kendo_gltf" kendo_scene --skin --height 1.75 --floor --in-place -o "$tmp/engine.glb"
  "$tools/gltf_blender.sh" --render "$tmp/camera.png" --size 480x360 "$tmp/engine.glb" >/dev/null
  "$tools/gltf_blender.sh" --render "$tmp/side.png" --size 480x360 --press strike 4 \
    "$tmp/engine.glb" >/dev/null
  "$convert" "$tmp/camera.png" "$tmp/side.png" +append "${png[@]}" +dither -colors 256 \
    "PNG8:$tmp/made.png"
  place "$tmp/made.png" "$(at gltf-blender.png)"
  said "$(at gltf-blender.png)" "the skinned kendo_scene asset in Blender"
}

for name in "${names[@]}"; do
  case $name in
    strike.gif) strike_gif ;;
    gltf.png) gltf_picture ;;
    gltf-blender.png) gltf_blender_picture ;;
    gait-*.png)
      gen=${name#gait-}
      "$tools/gait_chart.sh" kendo_scene "${gen%.png}" "$tmp/made.png" >/dev/null
      place "$tmp/made.png" "$(at "$name")"
      said "$(at "$name")" ;;
    page.png | phone.png | lying.png)
      for s in "${pages[@]}"; do
        IFS='|' read -r file program keys screen <<<"$s"
        if [ "$file" = "$name" ]; then page "$file" "$program" "$keys" "$screen"; fi
      done ;;
    *)
      for s in "${shots[@]}"; do
        IFS='|' read -r file program keys <<<"$s"
        if [ "$file" = "$name" ]; then shot "$file" "$program" "$keys"; fi
      done ;;
  esac
done

