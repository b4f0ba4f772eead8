#!/usr/bin/env bash
# Without an X display each program prints its banner as ever, then three lines on standard
# error, none wider than 100 columns: that it needs a display and how to run it headless; and it
# ends with status 1. The same when
# the display it is given, by DISPLAY or by -display, does not open.
# Usage: no_display_test.sh PROGRAM...
set -uo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# A display number no server has.
n=9000
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
gone=:$n

status=0
for program in "$@"; do
  name=$(basename "$program")
  banner=
  # How it is started, then the start of its line on standard error.
  for kase in "env -u DISPLAY|$name needs an X display, and DISPLAY is not set. " \
    "env DISPLAY=|$name needs an X display, and DISPLAY is not set. " \
    "env DISPLAY=$gone|$name cannot open the X display \"$gone\". " \
    "env -u DISPLAY @ -display $gone|$name cannot open the X display \"$gone\". "; do
    IFS='|' read -r how said <<<"$kase"
    command=${how/@/$program}
    [ "$command" = "$how" ] && command="$how $program"
    (cd "$(dirname "$program")" && $command) >"$scratch/out" 2>"$scratch/err" </dev/null
    code=$?
    line=$(tr '\n' ' ' <"$scratch/err")
    [ -n "$banner" ] || banner=$(cat "$scratch/out")
    problem=
    if [ "$code" -ne 1 ]; then problem="status $code, not 1"
    elif [ "$(wc -l <"$scratch/err")" -ne 3 ]; then problem="not three lines on standard error: $line"
    elif [ "$(wc -L <"$scratch/err")" -gt 100 ]; then problem="a line wider than 100 columns: $line"
    elif [[ $line != "$said"*"xvfb-run -a $name"*"./run.sh $name"* ]]; then problem="it said: $line"
    elif [ -z "$banner" ] || [ "$(cat "$scratch/out")" != "$banner" ]; then problem="not its banner: $(cat "$scratch/out")"
    fi
    if [ -n "$problem" ]; then
      echo "FAILED: $command: $problem"
      status=1
    fi
  done
done
echo "$# programs without a display checked"
exit $status
