#!/usr/bin/env bash
# Every CTest name within 80 characters, so that CTest's result lines, padded to the longest name,
# fit a terminal. Usage: names_test.sh BUILD
set -uo pipefail
build=$1
names=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[ -n "$names" ] || { echo "FAILED: ctest lists no tests in $build"; exit 1; }
long=$(awk 'length($0) > 80 { print length($0) ": " $0 }' <<<"$names")
if [ -n "$long" ]; then
  echo "FAILED: these CTest names are longer than 80 characters; shorten the test, its suite or"
  echo "the name of its executable (tests/CMakeLists.txt names each test after its executable):"
  echo "$long"
  exit 1
fi
echo "$(wc -l <<<"$names") CTest names, the longest $(awk '{ print length($0) }' <<<"$names" | sort -n | tail -n 1) characters"
