#!/usr/bin/env bash
# Blender's glTF importer on each program's asset (and one .gltf) and on the skinned assets,
# placed for an engine and not: tools/gltf_blender.sh checks the objects, the armature, the
# actions and their keys against each file: a key per press of one cycle (as kendo_gait --cycle
# gives it) and one more. Then kendo_scene's engine asset rendered by Blender through its camera
# (tools/gltf_blender.sh --render) is lit like three.js's picture of it: its mean brightness
# within a quarter of three.js's. Usage: blender_test.sh ROOT TOOL KENDO_GAIT
set -euo pipefail
root=$1 tool=$2 gait=$3
keys() { echo "$1 $(($("$gait" "$2" "$1" --cycle) + 1)) keys"; }
command -v blender >/dev/null || { echo "skipped: Blender is not installed (blender)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
for program in kendo_scene kendo_plain kendo_poser; do
  "$tool" "$program"
  "$tool" "$program" --skin -o "$program-skin.glb"
done
"$tool" kendo_scene -o kendo_scene.gltf
"$tool" kendo_scene --skin --height 1.75 --floor --in-place -o engine.glb
out=$("$root/tools/gltf_blender.sh" kendo_scene.glb kendo_plain.glb kendo_poser.glb kendo_scene.gltf \
  kendo_scene-skin.glb kendo_plain-skin.glb kendo_poser-skin.glb engine.glb)
echo "$out"
fail() { echo "$1"; exit 1; }
# Every file reported, each with its program's motions as its records list them (kendo_gait
# PROGRAM --list), in their order; a skin as one armature with an action per animation, and one
# more for its shape keys, whose weights move.
[ "$(grep -c 'objects for' <<<"$out")" = 8 ] || fail "not every file was imported"
motions() {
  local name key all=""
  while read -r name key; do all+="${all:+, }$(keys "$name" "$1")"; done < <("$gait" "$1" --list)
  echo "$all"
}
poser=$(motions kendo_poser)
scene=$(motions kendo_scene)
# A file's line, then the lines of what Blender made of it.
made() { grep -A2 "/$1:\$" <<<"$out" | tail -n 2 | tr '\n' ' '; }
[[ $(made kendo_poser.glb) == *" $poser " ]] || fail "kendo_poser.glb: not $poser"
[[ $(made kendo_scene.gltf) == *" $scene " ]] || fail "kendo_scene.gltf: not $scene"
for f in kendo_scene-skin kendo_plain-skin kendo_poser-skin engine; do
  [[ $(made $f.glb) == *" 2 of them animated; 1 armature of "*" bones "*" 2 actions per animation;"* ]] ||
    fail "$f.glb: not one armature with its shape keys' action beside"
done

# Lit as three.js lights it, through the asset's own camera.
"$root/tools/gltf_blender.sh" --render blender.png engine.glb
node "$root/tools/gltf/picture.mjs" engine.glb three.png --camera 540x360 >/dev/null
mean() { convert "$1" -colorspace gray -format '%[fx:mean]' info:; }
blender=$(mean blender.png) three=$(mean three.png)
echo "mean brightness through the camera: Blender $blender, three.js $three"
awk -v b="$blender" -v t="$three" 'BEGIN { exit !(b >= 0.75 * t && b <= 1.25 * t) }' ||
  fail "Blender's picture is not lit like three.js's"
