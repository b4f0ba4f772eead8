#!/usr/bin/env bash
# Pictures of a program in a private Xvfb:
#   tools/snap.sh PROGRAM "KEYS" OUT.png [--every] [--gif OUT.gif]
# Installs what it needs (ImageMagick too for --gif), builds the program, its textures and
# kendo_snapshot into build/ (or $KENDO_BUILD), then runs the program from that build's bin/, the
# folder that holds its textures.
set -euo pipefail
usage='usage: tools/snap.sh kendo_scene|kendo_plain|kendo_poser "KEYS" OUT.png [--every] [--gif OUT.gif]
  Runs the program in a private Xvfb, types KEYS ("n*20 space j"), saves its window as OUT.png
  and quits it with q. --every also saves a picture after each key, --gif an animated GIF of
  them; kendo_snapshot --help lists the rest of the options.'
case "$#:${1:-}" in
  1:--help) echo "$usage"; exit 0 ;;
  [3-9]:kendo_scene | [3-9]:kendo_plain | [3-9]:kendo_poser) ;;
  *) echo "$usage" >&2
     exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KENDO_BUILD:-$root/build}
prog=$1
shift
. "$root/tools/deps.sh"
case " $* " in *" --gif "*) ensure_packages imagemagick ;; *) ensure_packages ;; esac
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target "$prog" kendo_textures_all kendo_snapshot >/dev/null
exec "$build/bin/kendo_snapshot" --dir "$build/bin" "$build/bin/$prog" "$@"
