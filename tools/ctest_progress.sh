#!/usr/bin/env bash
# Follows CTest's output as it is written to LOG, while the CTest process PID runs, and prints a
# short line at each quarter of the tests done and one for every test that did not pass, each cut
# to 100 columns. Usage: tools/ctest_progress.sh LOG PID
set -uo pipefail
usage="usage: tools/ctest_progress.sh LOG PID
  follows CTest's output in LOG while process PID runs: a line at each quarter of the tests
  done and one for each test that did not pass, each within 100 columns"
[ "${1:-}" = --help ] && { echo "$usage"; exit 0; }
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
log=$1 pid=$2
start=$SECONDS
quarter=1 bad=0
# A result line: " 12/249 Test  #40: NAME ......   Passed    0.01 sec", or ***Failed,
# ***Skipped, ***Timeout, ***Exception: ..., Not Run in place of Passed.
result='^ *([0-9]+)/([0-9]+) Test +#[0-9]+: (.*) \.+ *(.*[^ ]) +([0-9.]+) sec$'
while IFS= read -r line; do
  [[ $line =~ $result ]] || continue
  done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]} name=${BASH_REMATCH[3]}
  what=${BASH_REMATCH[4]} secs=${BASH_REMATCH[5]}
  name=${name%%  # GetParam()*}
  if [ "$what" != Passed ]; then
    [ "$what" = "***Skipped" ] || bad=$((bad + 1))
    text="        ${what#\*\*\*} after $secs s: $name"
    echo "${text:0:100}"
  fi
  if [ $((done * 4)) -ge $((quarter * total)) ]; then
    echo "        $done of $total tests done, $bad not passed, $((SECONDS - start)) s"
    while [ $((done * 4)) -ge $((quarter * total)) ]; do quarter=$((quarter + 1)); done
  fi
done < <(tail -n +1 -F --pid="$pid" "$log" 2>/dev/null)
