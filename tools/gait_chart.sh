#!/usr/bin/env bash
# Charts one cycle of a generator's joint curves: tools/gait_chart.sh PROGRAM GENERATOR OUT.png
# (PROGRAM kendo_scene|kendo_plain|kendo_poser, GENERATOR walk|run|strike). Installs gnuplot
# (gnuplot-nox) when it is missing and builds kendo_gait into build/ (or $KENDO_BUILD) first.
set -euo pipefail
usage='usage: tools/gait_chart.sh PROGRAM GENERATOR OUT.png
  Charts one cycle of GENERATOR (walk, run or strike) of PROGRAM (kendo_scene, kendo_plain or
  kendo_poser) from phase 0: the joint angles and the bob, one point per call, as OUT.png.'
[ "$*" = --help ] && { echo "$usage"; exit 0; }
if [ $# -ne 3 ]; then
  echo "$usage" >&2
  exit 2
fi
prog=$1 gen=$2 out=$3
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KENDO_BUILD:-$root/build}
. "$root/tools/deps.sh"
. "$root/tools/whole_file.sh"
ensure_packages gnuplot-nox
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target kendo_gait >/dev/null

csv=$(mktemp --suffix=.csv)
chart=$(mktemp --suffix=.png)
trap 'rm -f "$csv" "$chart"' EXIT
"$build/bin/kendo_gait" "$prog" "$gen" >"$csv"
calls=$(($(wc -l <"$csv") - 1))

# Columns of the CSV: 2 phase, 3 e, 4 SVY, 5-8 piernas, 9-12 der, 13-16 izq. Slots 2 and 3 of the
# arms never move within a generator, so only slots 0 and 1 are drawn; kendo_poser's walk writes
# neither the arms nor a bob.
curves=("5:piernas[0] +x thigh" "6:piernas[1] +x shin" "7:piernas[2] -x thigh"
  "8:piernas[3] -x shin")
[ "$prog" = kendo_poser ] ||
  curves+=("9:der[0] upper arm" "10:der[1] forearm" "13:izq[0] upper arm" "14:izq[1] forearm"
    "4:SVY bob (right axis)")
plot=""
for c in "${curves[@]}"; do
  col=${c%%:*} title=${c#*:}
  style="axes x1y1"
  [ "$col" = 4 ] && style="axes x1y2 lc rgb 'gray50' dt 2 pt 0"
  plot+="${plot:+, }'$csv' skip 1 using 2:$col $style title '$title'"
done

gnuplot <<GP
set terminal pngcairo size 860,480 font 'DejaVu Sans,10' noenhanced
set output '$chart'
set datafile separator ','
set style data linespoints
set pointsize 0.6
set title "$prog $gen: one cycle from phase 0, one point per call ($calls calls)"
set xlabel 'phase after the advance (one cycle is 80)'
set ylabel 'angle (radians)'
set xrange [0:82]
set xtics 10
set grid
set key outside right top
$( [ "$prog" = kendo_poser ] || printf '%s\n' "set y2label 'bob SVY'" "set y2tics" "set ytics nomirror" )
plot $plot
GP
place "$chart" "$out"
echo "gait_chart.sh: saved $out"
