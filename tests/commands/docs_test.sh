#!/usr/bin/env bash
# No picture of the README or the manual's pages goes stale unseen: every picture a page shows is
# one that tools/make_docs.sh makes, and make_docs.sh makes again the very bytes the tree holds,
# each made into a scratch folder from this build and compared byte for byte; a name it does not
# make is refused. The pictures drawn in a browser (the web pages over the web build, the glTF
# asset in three.js) are made here where Chromium, emscripten and the node packages are
# installed; where they are not, the test says so once, and web/test.sh, which installs them,
# checks those pictures. Usage: docs_test.sh SOURCE BUILD
set -uo pipefail
src=$1 build=$2
[ -x /usr/bin/convert ] || { echo "skipped: ImageMagick is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
make_docs() { KENDO_BUILD=$build "$src/tools/make_docs.sh" "$@"; }
status=0

files=$(make_docs --list --files) || exit 1
# Every picture a page shows, by its path from the top of the tree, is one make_docs.sh makes.
for page in "$src/README.md" "$src"/docs/*.md; do
  dir=$(dirname "${page#"$src"/}")
  for ref in $(grep -o '!\[[^]]*\]([^)]*)' "$page" | sed 's/.*](\([^)]*\))$/\1/'); do
    path=$(realpath -m --relative-to="$src" "$src/$dir/$ref")
    grep -qx "$path" <<<"$files" || {
      echo "FAILED: ${page#"$src"/} shows $ref, which tools/make_docs.sh does not make;"
      echo "  add it to make_docs.sh, so that a test makes it again"
      status=1
    }
  done
done

browser=$(make_docs --list --browser) || exit 1
names=()
for f in $files; do
  name=$(basename "$f")
  if grep -qx "$name" <<<"$browser"; then
    command -v chromium >/dev/null && command -v emcc >/dev/null &&
      [ -d "$src/build-web/node_modules" ] || continue
  fi
  names+=("$name")
done
[ ${#names[@]} -eq "$(wc -l <<<"$files")" ] ||
  echo "not made here: $(tr '\n' ' ' <<<"$browser")(drawn in headless Chromium, which needs" \
    "chromium, emscripten and the node packages; web/test.sh installs them and checks these)"

make_docs --out "$scratch" "${names[@]}" >"$scratch/make_docs.log" 2>&1 ||
  { cat "$scratch/make_docs.log"; exit 1; }
for f in $files; do
  name=$(basename "$f")
  [[ " ${names[*]} " == *" $name "* ]] || continue
  if ! cmp -s "$scratch/$name" "$src/$f"; then
    echo "FAILED: $f is not what tools/make_docs.sh makes now;" \
      "$(/usr/bin/compare -metric AE "$scratch/$name" "$src/$f" null: 2>&1) pixels differ."
    echo "  If the picture is meant to change, make it again: tools/make_docs.sh $name"
    status=1
  fi
done
# One picture alone, made while other pictures are listed after it: status 0, as for them all.
one=$(head -n 1 <<<"$files")
make_docs --out "$scratch/one" "$(basename "$one")" >"$scratch/make_docs.log" 2>&1
code=$?
[ "$code" = 0 ] || { echo "FAILED: tools/make_docs.sh $(basename "$one") alone gave status $code"; status=1; }
make_docs --out "$scratch" nothing.png 2>/dev/null
code=$?
[ "$code" = 2 ] || { echo "FAILED: an unknown picture gave status $code, not 2"; status=1; }
exit $status
