#!/usr/bin/env bash
# Builds the three programs for 64-bit Windows with mingw-w64 and packs them, their textures and a
# README.txt into OUT/orvante-VERSION-windows-x86_64.zip (./run.sh windows: OUT is out/).
# The README's keys come from the key maps (kendo_keys) and its words from the programs' records
# (kendo_about), and the textures are the native build's: tools of the host, which a cross build
# cannot run. --native BIN takes them from BIN as built; without it they are built into build/.
# --build DIR is the cross build's folder (build-windows/).
set -euo pipefail
cd "$(dirname "$0")/.."
usage='usage: tools/windows_zip.sh [--native BIN] [--build DIR] OUT'
native='' cross=build-windows out=''
while [ $# -gt 0 ]; do
  case $1 in
    --native | --build)
      [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
      if [ "$1" = --native ]; then native=$2; else cross=$2; fi
      shift 2 ;;
    --help) echo "$usage"; exit 0 ;;
    -*) echo "$usage" >&2; exit 2 ;;
    *) [ -z "$out" ] || { echo "$usage" >&2; exit 2; }; out=$1; shift ;;
  esac
done
[ -n "$out" ] || { echo "$usage" >&2; exit 2; }

. tools/deps.sh
ensure_packages "${KENDO_WINDOWS_PACKAGES[@]}"
jobs=$(nproc)
mkdir -p "$cross" "$out"

if [ -z "$native" ]; then
  echo "Building the native tools the zip takes into build/ (log: build/build.log)"
  mkdir -p build
  run_logged build/build.log building -- bash -c "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release &&
    cmake --build build -j$jobs --target kendo_keys kendo_about kendo_textures_all" || {
    build_failed build/build.log windows_zip.sh
    exit 1
  }
  native=build/bin
fi
prefix=$(tools/freeglut_windows.sh)

start=$SECONDS
programs=(kendo_scene kendo_plain kendo_poser)
log=$cross/build.log
echo "Building the programs for Windows into $cross/ (log: $log)"
cross_build() {
  cmake -S . -B "$cross" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DFreeGLUT_DIR="$prefix/lib/cmake/FreeGLUT" &&
    cmake --build "$cross" -j"$jobs" --target "${programs[@]}" kendo_textures
}
run_logged "$log" building -- cross_build || {
  build_failed "$log" windows_zip.sh
  exit 1
}
warnings=$(grep -c 'warning:' "$log" || true)
if [ "$warnings" -ne 0 ]; then
  grep 'warning:' "$log" | head -n 5 | cut -c1-100
  echo "windows_zip.sh: $warnings warnings, in $log"
fi
cached() { sed -n "s/^$1:[A-Z]*=//p" "$cross/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
IFS=';' read -r -a images <<<"$(cached KENDO_STAGE_IMAGES)"

name=orvante-$version-windows-x86_64
folder=$cross/zip/$name
rm -rf "$cross/zip"
mkdir -p "$folder"
# Stripped, as the Debian package's programs are.
for p in "${programs[@]}"; do
  x86_64-w64-mingw32-strip -o "$folder/$p.exe" "$cross/bin/$p.exe"
done
for image in "${images[@]}"; do cp "$native/$image" "$folder/"; done

# `text LEAD WORDS...`: a paragraph folded to 78 columns, its first line led by LEAD and the
# others indented as far.
text() {
  local lead=$1 pad
  shift
  pad=$(printf '%*s' ${#lead} '')
  echo "$*" | fold -s -w $((78 - ${#lead})) | sed 's/ *$//' | sed "1s/^/$lead/; 2,\$s/^/$pad/"
}
about() { "$native/kendo_about" "$@"; }
# README.txt, in Windows's line endings.
{
  echo "ORVANTE $version for 64-bit Windows"
  echo
  for p in "${programs[@]}"; do text "$(printf '%-17s' "$p.exe")" "$(about "$p")"; done
  echo
  text "" "Double-click a program to start it. A console window opens and shows its keys," \
    "beside the program's $(about --window). There is no timer: every key press draws the" \
    "next frame, so holding a key down is what makes the figure move; \"q\" ends the program."
  echo
  text "" "${images[*]} are kendo_scene's textures: keep them in this folder, beside the" \
    "programs. A program reads them from the folder it starts in, which is this one when you" \
    "double-click it; from a command prompt, change to this folder first. The programs need" \
    "no installing and no DLL but Windows's own (OpenGL among them)."
  for p in "${programs[@]}"; do
    echo
    echo "$p"
    echo "$p" | tr -c '\n' '='
    text "" "$(about "$p" paragraph)"
    echo
    "$native/kendo_keys" "$p" tsv | while IFS=$'\t' read -r key does; do
      text "$(printf '  %-7s' "$key")" "$does"
    done
    echo
    text "" "$(about "$p" notes)"
  done
} | sed 's/$/\r/' >"$folder/README.txt"

zip=$out/$name.zip
rm -f "$zip"
(cd "$cross/zip" && cmake -E tar cf "$name.zip" --format=zip "$name")
mv "$cross/zip/$name.zip" "$zip"
size=$(stat -c %s "$zip")
echo "windows_zip.sh: $zip, $((size / 1024)) KiB, built in $((SECONDS - start)) s"
