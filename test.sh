#!/usr/bin/env bash
# Builds everything and runs the whole test suite: unit, recorded-GL and end-to-end under Xvfb, the
# install, package and README checks, then the sanitized rerun, a bounded fuzzing run, and the web
# pages in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
# The tests' packages and the web edition's (emscripten, chromium, npm) in one installation.
ensure_web chromium npm "${KENDO_TEST_PACKAGES[@]}"

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
rm -f build/ctest-junit.xml
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" \
  --output-junit "$PWD/build/ctest-junit.xml" 2>&1 | tee build/ctest.log

# The unit and recorded-GL tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a bounded fuzzing run of the TGA loader (KENDO_FUZZ_SECONDS, default 60).
tools/sanitize.sh 2>&1 | tee build/sanitize.log
tools/fuzz.sh

# The web edition: its pages in headless Chromium against the native windows.
web/test.sh

# Every step above stops the script on a failure, so reaching here means all of them passed. The
# counts are of separate runs: the sanitized rerun runs many of CTest's tests a second time.
read -r passed failed skipped < <(tools/test_counts.sh build/ctest-junit.xml)
sanitized=$(sed -n 's/^Sanitized run: [0-9]* tests, \(.*\) (log: .*/\1/p' build/sanitize.log | tail -n 1)
fuzzed=$(sed -n 's/^seconds: //p' build-fuzz/fuzz-summary.txt)
findings=$(sed -n 's/^findings: //p' build-fuzz/fuzz-summary.txt)
browser=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' build-web/web-tests.tap | tail -n 1)
echo "test.sh: sanitized rerun of the unit and recorded-GL tests: ${sanitized:-none}"
echo "test.sh: fuzzing the TGA loader: $fuzzed s, $findings findings"
echo "test.sh: web pages in headless Chromium: ${browser:-0} passed, 0 failed"
echo "CTest: $passed passed, $failed failed, $skipped skipped"
