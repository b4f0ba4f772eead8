#!/usr/bin/env bash
# Builds everything and runs the whole test suite: unit, recorded-GL and end-to-end under Xvfb, then
# the web pages in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
# The base packages and the web edition's (emscripten, chromium, npm) in one installation.
ensure_web chromium npm

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" 2>&1 | tee build/ctest.log

# The unit and recorded-GL tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a bounded fuzzing run of the TGA loader (KENDO_FUZZ_SECONDS, default 60).
# tests/frames compares digests of the exact arguments of every GL call, recorded from the
# Release build; the sanitized build's -O1 code rounds some last bits of them otherwise, so that
# folder is checked in the Release run above only.
KENDO_SANITIZE_SKIP="frames ${KENDO_SANITIZE_SKIP:-}" tools/sanitize.sh 2>&1 | tee build/sanitize.log
tools/fuzz.sh

# The web edition: its pages in headless Chromium against the native windows.
web/test.sh

# Every step above stops the script on a failure, so reaching here means all of them passed.
plain=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' build/ctest.log | tail -n 1)
sanitized=$(sed -n 's/^Sanitized run: \([0-9]*\) tests.*/\1/p' build/sanitize.log | tail -n 1)
browser=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' build-web/web-tests.tap | tail -n 1)
echo "test.sh: $((${plain:-0} + ${sanitized:-0} + ${browser:-0})) passed, 0 failed"
