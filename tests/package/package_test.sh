#!/usr/bin/env bash
# The Debian package, one check per call:
#   package_test.sh CHECK SOURCE BUILD DIR NAME VERSION "PROGRAMS" "ICON_SIZES"
# build makes the package into DIR/out with packaging/make_deb.sh and unpacks it into DIR/root
# with dpkg -x; lintian, contents, launchers and manpages check that package and that root.
set -euo pipefail
check=$1 src=$2 build=$3 dir=$4 name=$5 version=$6
read -r -a programs <<<"$7"
read -r -a sizes <<<"$8"
root=$dir/root
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
deb() {
  local found=("$dir"/out/"${name}_${version}"_*.deb)
  [ -f "${found[0]}" ] || fail "no package ${name}_${version}_*.deb in $dir/out"
  echo "${found[0]}"
}

# Warnings that remain, each with the reason it is accepted; any other warning or any error fails.
allowed_warnings=(
  # The package is not uploaded to Debian, so there is no bug asking for it (ITP) to close.
  initial-upload-closes-no-bugs
)

case $check in
build)
  rm -rf "$dir/out" "$root"
  path=$("$src/packaging/make_deb.sh" "$build" "$dir/out" | tail -n 1)
  [ "$path" = "$(deb)" ] || fail "make_deb.sh printed $path"
  dpkg -x "$path" "$root"
  echo "built and unpacked $path"
  ;;

lintian)
  as_root=()
  [ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
  # Status 1 is lintian's for errors found, read below; any other is its own failure to run.
  code=0
  report=$(lintian "${as_root[@]}" "$(deb)" 2>&1) || code=$?
  echo "$report"
  [ $code -le 1 ] || fail "lintian could not check the package (status $code)"
  status=0
  while read -r kind _ tag _; do
    case $kind in
    E:) echo "lintian error: $tag"; status=1 ;;
    W:) [[ " ${allowed_warnings[*]} " == *" $tag "* ]] || { echo "lintian warning not accepted: $tag"; status=1; } ;;
    esac
  done <<<"$report"
  [ $status -eq 0 ] || fail "lintian"
  ;;

contents)
  file=$(deb)
  [ "$(dpkg-deb -f "$file" Package)" = "$name" ] || fail "Package is not $name"
  [ "$(dpkg-deb -f "$file" Version)" = "$version" ] || fail "Version is not $version"
  depends=$(dpkg-deb -f "$file" Depends)
  echo "Depends: $depends"
  # man itself, which a minimal system lacks, comes with the package unless one says otherwise.
  dpkg-deb -f "$file" Recommends | tr ',' '\n' | grep -qx ' *man-db' ||
    fail "Recommends does not name man-db, which reads the manual pages"
  # The names in Depends, alternatives included, without their versions.
  depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g')
  # Every library the programs need comes from a package the package depends on.
  owner() {
    local p
    for p in "$1" "$(readlink -f "$1")" "/usr$1" "${1#/usr}"; do
      dpkg -S "$p" 2>/dev/null | sed -n '1s/[:,].*//p' | grep . && return 0
    done
    return 1
  }
  for program in "${programs[@]}"; do
    elf=$root/usr/lib/$name/$program
    for so in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      lib=$(ldconfig -p | awk -v so="$so" '$1 == so && !lib { lib = $NF } END { print lib }')
      [ -n "$lib" ] || fail "$program needs $so, which is not installed here"
      pkg=$(owner "$lib") || fail "no package owns $lib"
      grep -qxF "$pkg" <<<"$depended" || fail "$program needs $so of $pkg, not in Depends"
    done
  done
  for program in "${programs[@]}"; do
    [ -x "$root/usr/bin/$program" ] || fail "no launcher usr/bin/$program"
    [ -x "$root/usr/lib/$name/$program" ] || fail "no program usr/lib/$name/$program"
    entry=$root/usr/share/applications/$program.desktop
    desktop-file-validate "$entry" || fail "$entry does not validate"
    # The menu entry starts the launcher on PATH and names the program's own icon.
    grep -qx "Exec=$program" "$entry" || fail "$entry does not start $program"
    grep -qx "Icon=$program" "$entry" || fail "$entry does not name the icon $program"
    for size in "${sizes[@]}"; do
      icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$program.png
      [ -f "$icon" ] || fail "no icon $icon"
      got=$(/usr/bin/identify -format '%w %h %k' "$icon")
      read -r w h colours <<<"$got"
      [ "$w $h" = "$size $size" ] || fail "$icon is $w by $h"
      # A picture of the figure, not a flat or nearly flat square.
      [ "$colours" -ge $((size < 32 ? 20 : 100)) ] || fail "$icon has only $colours colours"
    done
    [ -f "$root/usr/share/man/man6/$program.6.gz" ] || fail "no manual page for $program"
  done
  # The stage images as the programs name them (kendo_textures --names, src/stage/CMakeLists.txt).
  images=$("$build/bin/kendo_textures" --names) || fail "kendo_textures --names failed"
  for image in $images; do
    texture=$root/usr/lib/$name/$image
    [ -L "$texture" ] || fail "$image beside the programs is not a link"
    target=$(readlink -f "$texture")
    [ "$target" = "$root/usr/share/$name/$image" ] && [ -f "$target" ] ||
      fail "$image links to $target"
  done
  doc=$root/usr/share/doc/$name
  grep -q "^Copyright: " "$doc/copyright" || fail "no copyright notice"
  first=$(zcat "$doc/changelog.Debian.gz" | sed -n 1p)
  [[ $first == "$name ($version) "* ]] || fail "the changelog starts with $first"
  echo "contents of $file checked"
  ;;

launchers)
  # From a folder without textures: the launcher must find its own.
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  for program in "${programs[@]}"; do
    shot=$work/$program.png
    "$build/bin/kendo_snapshot" --dir "$work" "$root/usr/bin/$program" "" "$shot" ||
      fail "the installed $program did not open its window, draw and end with status 0 on q"
    colours=$(/usr/bin/identify -format '%k' "$shot")
    [ "$colours" -ge 100 ] || fail "the first frame of the installed $program has $colours colours"
  done
  ;;

manpages)
  for program in "${programs[@]}"; do
    page=$root/usr/share/man/man6/$program.6.gz
    # Wide enough that no key's line wraps; blanks squeezed, since man pads justified lines.
    text=$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>&1 | col -b | tr -s ' \t' '  ' | sed 's/^ //')
    grep -qx "KEYS" <<<"$text" || fail "$program's page has no KEYS"
    while IFS=$'\t' read -r key does; do
      grep -qxF "$key $does" <<<"$text" || fail "$program's page lacks the key $key: $does"
    done < <("$build/bin/kendo_keys" "$program" tsv)
    echo "$program: every key in the rendered page"
  done
  ;;

*) fail "unknown check $check" ;;
esac
