#!/usr/bin/env bash
# tools/gait_chart.sh draws one cycle of the gait tool's numbers as a real chart, and refuses a
# wrong command line. Usage: gait_chart_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1 build=$2
command -v gnuplot >/dev/null || { echo "skipped: gnuplot is not installed (gnuplot-nox)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for gen in walk strike; do
  out=$tmp/$gen.png
  KENDO_BUILD=$build "$root/tools/gait_chart.sh" kendo_scene "$gen" "$out"
  size=$(/usr/bin/identify -format '%w %h' "$out")
  [ "$size" = "860 480" ] || { echo "$gen chart is $size, not 860 480"; exit 1; }
  # Eight joint curves and the bob in their own colours: axes, grid and text alone give a few hundred.
  colours=$(/usr/bin/identify -format '%k' "$out")
  [ "$colours" -gt 1000 ] || { echo "$gen chart has only $colours colours"; exit 1; }
done

status=0
KENDO_BUILD=$build "$root/tools/gait_chart.sh" kendo_scene walk 2>/dev/null || status=$?
[ "$status" = 2 ] || { echo "a missing argument gave status $status, not 2"; exit 1; }
echo "gait charts drawn and checked"
