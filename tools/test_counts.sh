#!/usr/bin/env bash
# Counts the tests in CTest's JUnit files (ctest --output-junit) by outcome and prints
# "PASSED FAILED SKIPPED": a test that was skipped, disabled or not run is never counted as passed.
# Usage: tools/test_counts.sh FILE...
set -euo pipefail
if [ "${1:-}" = --help ]; then
  echo 'usage: tools/test_counts.sh FILE...'
  echo '  prints "PASSED FAILED SKIPPED", the tests of the JUnit files of ctest --output-junit'
  exit 0
fi
passed=0 failed=0 skipped=0
count() { grep -c "<testcase .* status=\"$1\">" "$2" || true; }
for f in "$@"; do
  [ -f "$f" ] || continue
  passed=$((passed + $(count run "$f")))
  failed=$((failed + $(count fail "$f")))
  skipped=$((skipped + $(count notrun "$f") + $(count disabled "$f")))
done
echo "$passed $failed $skipped"
