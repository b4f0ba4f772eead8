#!/usr/bin/env bash
# Builds everything and runs the whole test suite: unit, recorded-GL and end-to-end under Xvfb, the
# install, package and README checks and each benchmark once, then the sanitized rerun, a bounded
# fuzzing run, and the web pages in headless Chromium. Each stage says what it does and about how
# long it takes before it starts; long output goes to logs that the lines name.
set -euo pipefail
cd "$(dirname "$0")"
usage='usage: ./test.sh
  Installs what the tests need, builds everything into build/ and runs every test, a stage at
  a time; KENDO_FUZZ_SECONDS sets the length of the fuzzing run (60 s).'
[ "$*" = --help ] && { echo "$usage"; exit 0; }
[ $# -eq 0 ] || { echo "$usage" >&2; exit 2; }
. tools/deps.sh
# The tests' packages and the web edition's (emscripten, chromium, npm) in one installation.
ensure_web chromium npm "${KENDO_TEST_PACKAGES[@]}"
private_tmpdir test

jobs=$(nproc)
start=$SECONDS

# about SECONDS_ON_15_CORES SECONDS_ON_2_CORES: the time a stage takes here, from the middle
# of three runs on each, one run at a time on an idle machine, as a + b / cores.
about() {
  awk -v t15="$1" -v t2="$2" -v n="$jobs" 'BEGIN {
    b = (t2 - t15) / (1 / 2 - 1 / 15); t = t15 - b / 15 + b / n
    if (t < 90) printf "about %d s", int(t / 5 + 0.5) * 5
    else printf "about %.0f min", t / 60 }'
}
# stage N TITLE T15 T2: the line before a stage.
stage() {
  echo "test.sh [$1/6] $2 ($(about "$3" "$4") on $jobs cores)"
  stage_start=$SECONDS
}
took() {
  local s=$((SECONDS - stage_start))
  echo "        took $((s / 60)) min $((s % 60)) s"
}

stage 1 "Build: the programs, tools, tests and benchmarks, into build/" 15 72
mkdir -p build
log=build/build.log
if ! run_logged "$log" building -- bash -c "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release \
  -DKENDO_BENCH=ON && cmake --build build -j$jobs"; then
  build_failed "$log" test.sh
  exit 1
fi
warnings=$(grep -c 'warning:' "$log" || true)
[ "$warnings" -eq 0 ] || { grep 'warning:' "$log" | head -n 5 | cut -c1-100; echo "        $warnings warnings, in $log"; }
took

stage 2 "CTest: $(ctest --test-dir build -N | sed -n 's/^Total Tests: //p') tests, the log in build/ctest.log" 117 305
rm -f build/ctest-junit.xml
set +e
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" \
  --output-junit "$PWD/build/ctest-junit.xml" >build/ctest.log 2>&1 &
ctest_pid=$!
# What CTest prints, a result line per test padded to the length of the longest name, is in the
# log; here a line at each quarter of the tests done, one for each that did not pass, and the
# tests still running after a quiet spell.
tools/ctest_progress.sh build/ctest.log "$ctest_pid"
wait "$ctest_pid"
ctest_status=$?
set -e
if [ "$ctest_status" -ne 0 ]; then
  echo "test.sh: CTest failed; each failed test's output is in build/ctest.log" >&2
  exit 1
fi
took

# The unit and recorded-GL tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a bounded fuzzing run of the TGA loader (KENDO_FUZZ_SECONDS, default 60).
stage 3 "Sanitized build and rerun of the unit and recorded-GL tests" 139 248
tools/sanitize.sh 2>&1 | tee build/sanitize.log
took
stage 4 "Fuzzing the TGA loader" $((${KENDO_FUZZ_SECONDS:-60} + 6)) $((${KENDO_FUZZ_SECONDS:-60} + 6))
tools/fuzz.sh
took

# The web edition: its pages in headless Chromium against the native windows, then its benchmark
# once, briefly.
stage 5 "Web edition: its build, its pages in headless Chromium" 70 238
# Lines cut to 100 columns here; the whole of them in build-web/web-tests.log.
mkdir -p build-web
web/test.sh 2>&1 | tee build-web/web-tests.log | heartbeat "web tests"
took
stage 6 "Web edition: its benchmark, once and briefly" 48 52
run_logged build-web/web-bench-quick.log "web benchmark" -- \
  node web/bench.mjs --quick build-web/web-bench-quick.md || {
  tail -n 20 build-web/web-bench-quick.log >&2
  echo "test.sh: the web edition's benchmark could not run; see build-web/web-bench-quick.log" >&2
  exit 1
}
took

# Every step above stops the script on a failure, so reaching here means all of them passed. The
# counts are of separate runs: the sanitized rerun runs many of CTest's tests a second time.
read -r passed failed skipped < <(tools/test_counts.sh build/ctest-junit.xml)
sanitized=$(sed -n 's/^Sanitized run: [0-9]* tests, \(.*\) (log: .*/\1/p' build/sanitize.log | tail -n 1)
fuzzed=$(sed -n 's/^seconds: //p' build-fuzz/fuzz-summary.txt)
findings=$(sed -n 's/^findings: //p' build-fuzz/fuzz-summary.txt)
browser=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' build-web/web-tests.tap | tail -n 1)
all=$((SECONDS - start))
echo "test.sh: all six stages in $((all / 60)) min $((all % 60)) s"
echo "test.sh: sanitized rerun of the unit and recorded-GL tests: ${sanitized:-none}"
echo "test.sh: fuzzing the TGA loader: $fuzzed s, $findings findings"
echo "test.sh: web pages in headless Chromium: ${browser:-0} passed, 0 failed"
echo "CTest: $passed passed, $failed failed, $skipped skipped"
