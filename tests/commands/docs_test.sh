#!/usr/bin/env bash
# tools/make_docs.sh makes again the very bytes that docs/ holds: every picture it makes by keys,
# of the three programs, and every gait chart, made into a scratch folder from this build and
# compared byte for byte; a name it does not make is refused. Left out: the glTF asset's picture,
# which takes a browser. Usage: docs_test.sh SOURCE BUILD
set -uo pipefail
src=$1 build=$2
[ -x /usr/bin/convert ] || { echo "skipped: ImageMagick is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

listed=$(KENDO_BUILD=$build "$src/tools/make_docs.sh" --list) || exit 1
names=($(cut -d'|' -f1 <<<"$listed"))
for chart in "$src"/docs/gait-*.png; do names+=("$(basename "$chart")"); done
KENDO_BUILD=$build "$src/tools/make_docs.sh" --out "$scratch" "${names[@]}" || exit 1
status=0
for name in "${names[@]}"; do
  if ! cmp -s "$scratch/$name" "$src/docs/$name"; then
    echo "FAILED: docs/$name is not what tools/make_docs.sh makes now;" \
      "$(/usr/bin/compare -metric AE "$scratch/$name" "$src/docs/$name" null: 2>&1) pixels differ."
    echo "  If the picture is meant to change, make it again: tools/make_docs.sh $name"
    status=1
  fi
done
KENDO_BUILD=$build "$src/tools/make_docs.sh" --out "$scratch" nothing.png 2>/dev/null
code=$?
[ "$code" = 2 ] || { echo "FAILED: an unknown picture gave status $code, not 2"; status=1; }
exit $status
