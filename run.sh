#!/usr/bin/env bash
# Builds and runs one program: ./run.sh [kendo_scene|kendo_plain|kendo_poser] (default kendo_scene);
# `./run.sh package` builds the Debian package into out/ instead.
# Without an X display it runs the program in a private Xvfb and saves its first frame as a PNG.
set -euo pipefail
cd "$(dirname "$0")"
prog=${1:-kendo_scene}
case "$prog" in
  kendo_scene|kendo_plain|kendo_poser|package) ;;
  *) echo "usage: ./run.sh [kendo_scene|kendo_plain|kendo_poser|package]" >&2; exit 2 ;;
esac
. tools/deps.sh
if [ "$prog" = package ]; then ensure_packages "${KENDO_DEB_PACKAGES[@]}"; else ensure_packages; fi

# Everything `cmake --install` and the README's commands use, without the tests.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target kendo_programs
bin=$PWD/build/bin

if [ "$prog" = package ]; then
  exec packaging/make_deb.sh build out
fi

if [ -n "${DISPLAY:-}" ]; then
  cd "$bin"
  exec "./$prog"
fi

mkdir -p out
shot=$PWD/out/$prog.png
echo "No X display: running $prog in a private Xvfb."
"$bin/kendo_snapshot" --echo --dir "$bin" "$bin/$prog" "" "$shot"
