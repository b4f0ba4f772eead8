#!/usr/bin/env bash
# Makes the Debian package from a built tree: packaging/make_deb.sh BUILD OUTDIR. Runs cpack with
# the tree's CPack configuration (cmake/package.cmake), moves the package into OUTDIR and prints
# its path.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: packaging/make_deb.sh BUILD OUTDIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
work=$(mktemp -d "$build/cpack-XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  exit 1
}
debs=("$work"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  cat "$work/cpack.log" >&2
  echo "make_deb.sh: cpack made no single package" >&2
  exit 1
fi
mv -f "${debs[0]}" "$out/"
echo "$out/$(basename "${debs[0]}")"
