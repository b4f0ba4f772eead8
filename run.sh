#!/usr/bin/env bash
# Builds and runs one program: ./run.sh [kendo_scene|kendo_plain|kendo_poser] (default kendo_scene);
# `./run.sh package` builds the Debian package into out/ instead.
# Without an X display it runs the program in a private Xvfb and saves its first frame as a PNG.
# ./run.sh web [PORT] builds the web edition and serves it on http://127.0.0.1:PORT/ (8000);
# ./run.sh web build only builds it, into build-web/site/.
# ./run.sh windows builds the three programs for 64-bit Windows into a zip in out/.
set -euo pipefail
cd "$(dirname "$0")"
usage='usage: ./run.sh [kendo_scene|kendo_plain|kendo_poser|package|windows] | ./run.sh web [build|PORT]
  Builds and runs one program (kendo_scene by default), in a private Xvfb when there is no
  display; "package" builds the Debian package into out/; "web" builds the web edition and
  serves it on http://127.0.0.1:PORT/ (PORT 1 to 65535, default 8000), "web build" only builds it;
  "windows" builds the programs for 64-bit Windows into a zip in out/.'
[ "${1:-}" = --help ] && [ $# -eq 1 ] && { echo "$usage"; exit 0; }
if [ "${1:-}" = web ]; then
  arg=${2-8000}
  if [ $# -gt 2 ] || { [ "$arg" != build ] &&
    ! { [[ $arg =~ ^[0-9]{1,5}$ ]] && ((10#$arg >= 1 && 10#$arg <= 65535)); }; }; then
    echo "usage: ./run.sh web [build|PORT]   (PORT 1 to 65535, default 8000)" >&2
    exit 2
  fi
  . tools/deps.sh
  if [ "$arg" != build ]; then
    # A port the server cannot take is refused before anything is built or installed.
    ensure_web npm
    node web/serve.mjs --free "$((10#$arg))" || exit 1
  fi
  web/build.sh
  [ "$arg" = build ] && exit 0
  ensure_server_libraries
  exec node web/serve.mjs build-web/site "$((10#$arg))"
fi
if [ "${1:-}" = windows ]; then
  [ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
  exec tools/windows_zip.sh out
fi
prog=${1:-kendo_scene}
case "$prog" in
  kendo_scene|kendo_plain|kendo_poser|package) [ $# -le 1 ] || { echo "$usage" >&2; exit 2; } ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
. tools/deps.sh
if [ "$prog" = package ]; then ensure_packages "${KENDO_DEB_PACKAGES[@]}"; else ensure_packages; fi

# Everything `cmake --install` and the README's commands use, without the tests.
echo "Building the programs and their tools into build/ (log: build/build.log)"
mkdir -p build
run_logged build/build.log building -- bash -c "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
  cmake --build build -j$(nproc) --target kendo_programs" || {
  build_failed build/build.log run.sh
  exit 1
}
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
