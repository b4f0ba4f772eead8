#!/usr/bin/env bash
# Blender's glTF importer on each program's asset (and one .gltf): tools/gltf_blender.sh checks
# the objects, the animations and their keys against each file: a key per press of one cycle (as
# kendo_gait --cycle gives it) and one more. Usage: blender_test.sh ROOT TOOL KENDO_GAIT
set -euo pipefail
root=$1 tool=$2 gait=$3
keys() { echo "$1 $(($("$gait" "$2" "$1" --cycle) + 1)) keys"; }
command -v blender >/dev/null || { echo "skipped: Blender is not installed (blender)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
for program in kendo_scene kendo_plain kendo_poser; do
  "$tool" "$program"
done
"$tool" kendo_scene -o kendo_scene.gltf
out=$("$root/tools/gltf_blender.sh" kendo_scene.glb kendo_plain.glb kendo_poser.glb kendo_scene.gltf)
echo "$out"
# Every file reported, each with its program's motions.
[ "$(grep -c 'objects for' <<<"$out")" = 4 ] || { echo "not every file was imported"; exit 1; }
# Each program's motions as its records list them (kendo_gait PROGRAM --list), in their order.
motions() {
  local name key all=""
  while read -r name key; do all+="${all:+, }$(keys "$name" "$1")"; done < <("$gait" "$1" --list)
  echo "$all"
}
poser=$(motions kendo_poser)
scene=$(motions kendo_scene)
# A file's line, then the line of what Blender made of it.
made() { grep -A1 "/$1:\$" <<<"$out" | tail -n 1; }
[[ $(made kendo_poser.glb) == *" $poser" ]] || { echo "kendo_poser.glb: not $poser"; exit 1; }
[[ $(made kendo_scene.gltf) == *" $scene" ]] || { echo "kendo_scene.gltf: not $scene"; exit 1; }
