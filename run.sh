#!/usr/bin/env bash
# Builds and runs one program: ./run.sh [kendo_scene|kendo_plain|kendo_poser] (default kendo_scene).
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
  kendo_scene|kendo_plain|kendo_poser) ;;
  *) echo "usage: ./run.sh [kendo_scene|kendo_plain|kendo_poser] | ./run.sh web [build|PORT]" >&2; exit 2 ;;
esac
. tools/deps.sh
ensure_packages

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target "$prog" kendo_textures_all kendo_snapshot
bin=$PWD/build/bin

if [ -n "${DISPLAY:-}" ]; then
  cd "$bin"
  exec "./$prog"
fi

mkdir -p out
shot=$PWD/out/$prog.png
echo "No X display: running $prog in a private Xvfb."
"$bin/kendo_snapshot" --dir "$bin" "$bin/$prog" "" "$shot"
