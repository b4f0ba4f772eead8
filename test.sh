#!/usr/bin/env bash
# Builds everything and runs the whole test suite: unit, recorded-GL and end-to-end under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The unit and recorded-GL tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a bounded fuzzing run of the TGA loader (KENDO_FUZZ_SECONDS, default 60).
tools/sanitize.sh
tools/fuzz.sh
