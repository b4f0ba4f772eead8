#!/usr/bin/env bash
# Imports glTF files with Debian's Blender, headless, and checks that Blender sees what the files
# say (tools/gltf/blender_check.py), or renders one through its own camera, lit as three.js lights
# it (tools/gltf/blender_render.py). Installs Blender (the Debian package blender) when it is
# missing.
set -euo pipefail
usage='usage: tools/gltf_blender.sh FILE.glb|FILE.gltf...
       tools/gltf_blender.sh --render OUT.png [--size WxH] [--press MOTION N] FILE.glb
  Imports each file with Blender, headless, and checks one object per node (a skin: one
  armature, its joints the bones), the same animations, one action per animation on each
  animated object and as many keys on every animated curve as the animation has.
  --render renders the first frame through the file'"'"'s camera with Eevee (540x360 unless
  --size), its lamps imported with the lighting mode Unitless, casting no shadows; with
  --press, the animation MOTION played to its N-th key press, seen from the figure'"'"'s side.'
[ "${1:-}" = --help ] && { echo "$usage"; exit 0; }
render="" size=540x360 press=()
while [ $# -gt 0 ]; do
  case $1 in
    --render) [ -z "$render" ] && [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; render=$2; shift 2 ;;
    --size) [[ ${2:-} =~ ^[0-9]+x[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }; size=$2; shift 2 ;;
    --press) [[ ${3:-} =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }; press=("$2" "$3"); shift 3 ;;
    *) break ;;
  esac
done
[ $# -gt 0 ] && { [ -z "$render" ] || [ $# = 1 ]; } || { echo "$usage" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/deps.sh"
. "$here/whole_file.sh"
ensure_packages blender
files=()
for f in "$@"; do files+=("$(realpath "$f")"); done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
if [ -n "$render" ]; then
  blender -b --factory-startup --python-exit-code 1 \
    --python-expr "$(cat "$here/gltf/blender_render.py")" -- "${files[0]}" "$tmp/render.png" \
    "${size%x*}" "${size#*x}" "${press[@]}" >"$tmp/log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || [ ! -s "$tmp/render.png" ]; then
    grep -v '^blender: ' "$tmp/log" | tail -n 20 >&2
    exit 1
  fi
  place "$tmp/render.png" "$render"
  echo "gltf_blender.sh: saved $render"
  exit 0
fi
blender -b --factory-startup --python-exit-code 1 \
  --python-expr "$(cat "$here/gltf/blender_check.py")" -- "${files[@]}" >"$tmp/log" 2>&1 || status=$?
grep '^blender: ' "$tmp/log" || true
if [ "$status" -ne 0 ]; then
  grep -v '^blender: ' "$tmp/log" | tail -n 20 >&2
  exit 1
fi
