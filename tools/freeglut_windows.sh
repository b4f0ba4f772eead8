#!/usr/bin/env bash
# Builds freeglut for 64-bit Windows, as a static library, from Debian's own source package at one
# pinned version, once: into a cache folder that later builds reuse. Prints the folder (the prefix
# to give CMake: FreeGLUT_DIR is its lib/cmake/FreeGLUT) on stdout and says on stderr whether it
# was built now or before. KENDO_CACHE sets where the cache lives (~/.cache/orvante).
#
# The source comes through apt-get with a private source list and private package lists, so the
# machine's own apt configuration is left as it is; apt checks the files against Debian's keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
usage='usage: tools/freeglut_windows.sh
  Builds freeglut for 64-bit Windows from Debian'"'"'s source package once, into a cache folder
  (KENDO_CACHE, by default ~/.cache/orvante), and prints the folder.'
[ "$*" = --help ] && { echo "$usage"; exit 0; }
[ $# -eq 0 ] || { echo "$usage" >&2; exit 2; }
version=3.4.0-1
target=x86_64-w64-mingw32
cache=${KENDO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/orvante}
prefix=$cache/freeglut-$version-$target
config=$prefix/lib/cmake/FreeGLUT/FreeGLUTConfig.cmake
# The cache as a reader knows it, ~ for the home folder.
shown=$cache/
[[ $shown == "$HOME"/* ]] && shown="~${shown#"$HOME"}"
if [ -f "$config" ]; then
  echo "freeglut $version for Windows: built before, in $shown" >&2
  echo "$prefix"
  exit 0
fi

. tools/deps.sh
ensure_packages "${KENDO_WINDOWS_PACKAGES[@]}" >&2
start=$SECONDS
mkdir -p "$cache"
work=$(mktemp -d "$cache/freeglut-build-XXXXXX")
trap 'rm -rf "$work"' EXIT
log=$prefix.log
echo "Building freeglut $version for Windows from Debian's source, once, into $shown" >&2

mkdir -p "$work/apt/parts" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"
printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: bookworm" \
  "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" \
  >"$work/apt/parts/debian-src.sources"
apt=(apt-get -q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
  -o APT::Sandbox::User="$(id -un)")
fetch() {
  "${apt[@]}" update && cd "$work/src" && "${apt[@]}" source --download-only "freeglut=$version" &&
    dpkg-source -x "freeglut_$version.dsc" freeglut
}
# The programs' own hardening flags for freeglut's code too; no demos, no shared library.
build() {
  cmake -S "$work/src/freeglut" -B "$work/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
    -DCMAKE_PROJECT_INCLUDE="$PWD/cmake/hardening.cmake" -DFREEGLUT_BUILD_STATIC_LIBS=ON \
    -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_DEMOS=OFF \
    -DCMAKE_INSTALL_PREFIX="$work/prefix" &&
    cmake --build "$work/build" -j"$(nproc)" && cmake --install "$work/build"
}
run_logged "$log" "freeglut: fetching" -- fetch >&2 || {
  tail -n 15 "$log" | cut -c1-100 >&2
  echo "freeglut_windows.sh: could not fetch Debian's freeglut $version source; see $log" >&2
  exit 1
}
run_logged "$work/build.log" "freeglut: building" -- build >&2 || {
  cat "$work/build.log" >>"$log"
  build_failed "$log" freeglut_windows.sh
  exit 1
}
cat "$work/build.log" >>"$log"

# Into place whole, so that a build stopped half-way leaves no half; one that ran beside this one
# may have put its own there first.
[ -f "$config" ] || rm -rf "$prefix"
mv -T "$work/prefix" "$prefix" 2>/dev/null || [ -f "$config" ] ||
  { echo "freeglut_windows.sh: cannot put the build into $prefix" >&2; exit 1; }
echo "  freeglut: built in $((SECONDS - start)) s (log: $shown${log##*/})" >&2
echo "$prefix"
