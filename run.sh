#!/usr/bin/env bash
# Builds and runs one program: ./run.sh [kendo_scene|kendo_plain|kendo_poser] (default kendo_scene);
# `./run.sh package` builds the Debian package into out/ instead.
# Without an X display it runs the program in a private Xvfb and saves its first frame as a PNG.
# ./run.sh web [PORT] builds the web edition and serves it on http://127.0.0.1:PORT/ (8000);
# ./run.sh web build only builds it, into build-web/site/.
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = web ]; then
  arg=${2:-8000}
  if [ "$arg" != build ] && ! [[ $arg =~ ^[0-9]+$ ]]; then
    echo "usage: ./run.sh web [build|PORT]" >&2
    exit 2
  fi
  web/build.sh
  [ "$arg" = build ] && exit 0
  exec node web/serve.mjs build-web/site "$arg"
fi
prog=${1:-kendo_scene}
case "$prog" in
  kendo_scene|kendo_plain|kendo_poser|package) ;;
  *) echo "usage: ./run.sh [kendo_scene|kendo_plain|kendo_poser|package] | ./run.sh web [build|PORT]" >&2
     exit 2 ;;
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
