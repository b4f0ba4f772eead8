#!/usr/bin/env bash
# The tools that write files (kendo_gltf, kendo_textures, kendo_icon, kendo_snapshot,
# make_docs.sh, gait_chart.sh) on a small file system that fills up during the write and into a
# folder that is missing: each ends with status 1 and one message naming the file and the
# system's reason, and leaves neither the file nor a temporary one, an older file at the target
# as it was. Also: --help into a full output is status 1, an option given twice status 2.
# Runs itself in a private mount namespace, where it may mount a tmpfs.
# Usage: whole_files_test.sh ROOT BUILD
set -uo pipefail
root=$1 build=$2 bin=$2/bin
if [ -z "${KENDO_IN_NAMESPACE:-}" ]; then
  unshare --map-root-user --mount true 2>/dev/null ||
    { echo "skipped: no private mount namespace here (unshare --map-root-user --mount)"; exit 77; }
  KENDO_IN_NAMESPACE=1 exec unshare --map-root-user --mount bash "$0" "$@"
fi
tmp=$(mktemp -d)
trap 'umount "$tmp/full" 2>/dev/null; rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A tmpfs with 8 KB left: every file here is larger, so each write starts and then runs out.
full=$tmp/full
mkdir "$full"
mount -t tmpfs -o size=256k tmpfs "$full" || { echo "skipped: cannot mount a tmpfs"; exit 77; }
head -c $((248 * 1024)) /dev/zero >"$full/filler" 2>/dev/null
echo "an older file" >"$full/old.glb" || { echo "the tmpfs is full too soon"; exit 1; }
convert -size 300x300 xc: +noise Random "$tmp/noise.png"
echo "not a folder" >"$tmp/file"
export KENDO_BUILD=$build

# expect STATUS REASON FILE COMMAND...: the status, one line on stderr "...: cannot write FILE:
# REASON" (any file for FILE -), and the folder of FILE holding what it held before.
expect() {
  local status=$1 reason=$2 file=$3 got before after err
  shift 3
  before=$({ ls -AR "$full"; ls -A "$tmp"; } | md5sum)
  err=$("$@" 2>&1 >/dev/null)
  got=$?
  after=$({ ls -AR "$full"; ls -A "$tmp"; } | md5sum)
  [ "$got" = "$status" ] || fail "$* ended with status $got, not $status: $err"
  [ "$file" = - ] && file=".*"
  grep -qx ".*: cannot write $file: $reason" <<<"$err" ||
    fail "$*: no \"cannot write $file: $reason\" in: $err"
  [ "$before" = "$after" ] || fail "$* left files behind: $({ ls -AR "$full"; ls -A "$tmp"; } | tr "\n" " ")"
}
nospace="No space left on device"
absent="No such file or directory"
expect 1 "$nospace" "$full/a.glb" "$bin/kendo_gltf" kendo_scene -o "$full/a.glb"
expect 1 "$nospace" "$full/a.gltf" "$bin/kendo_gltf" kendo_plain -o "$full/a.gltf"
expect 1 "$nospace" "$full/old.glb" "$bin/kendo_gltf" kendo_poser -o "$full/old.glb"
[ "$(cat "$full/old.glb")" = "an older file" ] || fail "the older file changed"
expect 1 "$absent" "$tmp/no/a.glb" "$bin/kendo_gltf" kendo_scene -o "$tmp/no/a.glb"
expect 1 "$nospace" "$full/img1.tga" "$bin/kendo_textures" "$full"
expect 1 "$absent" "$tmp/no/img1.tga" "$bin/kendo_textures" "$tmp/no"
expect 1 "$nospace" "$full/256x256/apps/x.png" "$bin/kendo_icon" "$tmp/noise.png" 0 0 1 "$full" x 256
expect 1 "Not a directory" "$tmp/file/16x16/apps/x.png" "$bin/kendo_icon" "$tmp/noise.png" 0 0 1 "$tmp/file" x 16
expect 1 "$nospace" "$full/gait.png" "$root/tools/gait_chart.sh" kendo_scene walk "$full/gait.png"
expect 1 "$nospace" "$full/gait-walk.png" "$root/tools/make_docs.sh" --out "$full" gait-walk.png
expect 1 "Not a directory" "$tmp/file/docs" "$root/tools/make_docs.sh" --out "$tmp/file/docs" gait-walk.png
expect 1 "$nospace" "$full/x.png" "$bin/kendo_snapshot" "$bin/kendo_plain" "" "$full/x.png"
mkdir "$tmp/shot"
expect 1 "$nospace" "$full/x.gif" "$bin/kendo_snapshot" --gif "$full/x.gif" "$bin/kendo_plain" "w" "$tmp/shot/x.png"
rm -rf "$tmp/shot"
expect 1 "$absent" "$tmp/no/x.png" "$bin/kendo_snapshot" "$bin/kendo_plain" "" "$tmp/no/x.png"

# --help into a full output: status 1. An option twice: status 2, and nothing written.
for tool in "$bin/kendo_gltf" "$bin/kendo_textures" "$bin/kendo_icon" "$bin/kendo_snapshot" \
  "$root/tools/make_docs.sh" "$root/tools/gait_chart.sh"; do
  "$tool" --help >/dev/full 2>/dev/null
  got=$?
  [ "$got" = 1 ] || fail "$(basename "$tool") --help >/dev/full: status $got, not 1"
done
cd "$tmp"
for args in "kendo_gltf kendo_scene -o a.glb -o b.glb" "kendo_gltf kendo_scene --skin --skin" \
  "kendo_gltf kendo_scene --height 1 --height 2" "kendo_gltf kendo_scene --keys n --keys h" \
  "kendo_snapshot --dir . --dir . $bin/kendo_plain w x.png" \
  "kendo_snapshot --every --every $bin/kendo_plain w x.png"; do
  # shellcheck disable=SC2086
  err=$("$bin"/$args 2>&1 >/dev/null)
  got=$?
  [ "$got" = 2 ] && grep -q "given twice" <<<"$err" || fail "$args: status $got: $err"
done
err=$("$root/tools/make_docs.sh" --out a --out b 2>&1)
[ $? = 2 ] && grep -q "given twice" <<<"$err" || fail "make_docs.sh --out a --out b: $err"
[ -z "$(ls -A "$tmp" | grep -v -x -e full -e noise.png -e file)" ] ||
  fail "usage errors wrote files: $(ls -A "$tmp")"
[ "$failures" = 0 ] || exit 1
echo "every tool wrote whole files or none, and said why"
