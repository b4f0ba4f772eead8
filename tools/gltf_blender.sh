#!/usr/bin/env bash
# Imports glTF files with Debian's Blender, headless, and checks that Blender sees what the files
# say: one object per node, the same animations, as many keys on every animated curve as the
# animation has. Usage: tools/gltf_blender.sh FILE.glb|FILE.gltf... Installs Blender (the Debian
# package blender) when it is missing.
set -euo pipefail
usage='usage: tools/gltf_blender.sh FILE.glb|FILE.gltf...
  Imports each file with Blender, headless, and checks one object per node, the same animations
  and as many keys on every animated curve as the animation has.'
[ "${1:-}" = --help ] && { echo "$usage"; exit 0; }
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/deps.sh"
ensure_packages blender
files=()
for f in "$@"; do files+=("$(realpath "$f")"); done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
blender -b --factory-startup --python-exit-code 1 \
  --python-expr "$(cat "$here/gltf/blender_check.py")" -- "${files[@]}" >"$log" 2>&1 || status=$?
grep '^blender: ' "$log" || true
if [ "$status" -ne 0 ]; then
  grep -v '^blender: ' "$log" | tail -n 20 >&2
  exit 1
fi
