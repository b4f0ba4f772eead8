#!/usr/bin/env bash
# Follows CTest's output as it is written to LOG, while the CTest process PID runs, and prints a
# short line at each quarter of the tests done, one for every test that did not pass, and, after
# 15 s with nothing said, which tests are still running; every line within 100 columns.
set -uo pipefail
usage="usage: tools/ctest_progress.sh LOG PID
  follows CTest's output in LOG while process PID runs: a line at each quarter of the tests
  done, one for each test that did not pass and, after 15 s with nothing said, the tests still
  running; each line within 100 columns"
[ "${1:-}" = --help ] && { echo "$usage"; exit 0; }
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
log=$1 pid=$2
start=$SECONDS
quarter=1 bad=0 done=0 total=0
declare -A running=()
last=$SECONDS
say() {
  echo "${1:0:100}"
  last=$SECONDS
}
still() {
  local names=("${running[@]}")
  [ ${#names[@]} -gt 0 ] || { last=$SECONDS; return; }
  say "        $done of $total tests done, $((SECONDS - start)) s; running: ${names[*]}"
}
# "    Start 40: NAME" as a test starts, then its result line:
# " 12/249 Test  #40: NAME ......   Passed    0.01 sec", or ***Failed, ***Skipped, ***Timeout,
# ***Exception: ..., Not Run in place of Passed.
started='^ +Start +([0-9]+): '
result='^ *([0-9]+)/([0-9]+) Test +#([0-9]+): (.*) \.+ *(.*[^ ]) +([0-9.]+) sec$'
pending=
while :; do
  quiet=$((15 - (SECONDS - last)))
  if IFS= read -r -t $((quiet > 1 ? quiet : 1)) chunk; then
    line=$pending$chunk
    pending=
  elif [ $? -gt 128 ]; then
    pending+=$chunk
    still
    continue
  else
    break
  fi
  if [[ $line =~ $started ]]; then
    name=${line#*: }
    running[${BASH_REMATCH[1]}]=$name
    continue
  fi
  [[ $line =~ $result ]] || continue
  done=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]} name=${BASH_REMATCH[4]}
  what=${BASH_REMATCH[5]} secs=${BASH_REMATCH[6]}
  unset "running[${BASH_REMATCH[3]}]"
  if [ "$what" != Passed ]; then
    [ "$what" = "***Skipped" ] || bad=$((bad + 1))
    say "        ${what#\*\*\*} after $secs s: $name"
  fi
  if [ $((done * 4)) -ge $((quarter * total)) ]; then
    say "        $done of $total tests done, $bad not passed, $((SECONDS - start)) s"
    while [ $((done * 4)) -ge $((quarter * total)) ]; do quarter=$((quarter + 1)); done
  fi
  [ $((SECONDS - last)) -lt 15 ] || still
done < <(tail -n +1 -F --pid="$pid" "$log" 2>/dev/null)
