#!/usr/bin/env bash
# Builds the unit and recording-layer tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ and runs them; any finding fails the run. The end-to-end tests (tests/e2e,
# tests/xdrive, tests/install, tests/package, tests/readme, tests/commands, tests/windows,
# tests/files) run the real programs under Xvfb, where the GL driver's own allocations would count
# as leaks, and are left out, and so is tests/memcheck: valgrind cannot run a sanitized binary.
# KENDO_SANITIZE_SKIP names more test folders to leave out; the compiler is g++ unless
# KENDO_SANITIZE_CXX names one.
set -euo pipefail
usage='usage: tools/sanitize.sh
  Builds the unit and recorded-GL tests with AddressSanitizer and UndefinedBehaviorSanitizer in
  build-asan/ and runs them. KENDO_SANITIZE_SKIP names more test folders to leave out, and
  KENDO_SANITIZE_CXX the compiler.'
[ "$*" = --help ] && { echo "$usage"; exit 0; }
[ $# -eq 0 ] || { echo "$usage" >&2; exit 2; }
cd "$(dirname "$0")/.."
. tools/progress.sh

build=build-asan
skip=" e2e xdrive memcheck install package readme commands windows files ${KENDO_SANITIZE_SKIP:-} "
jobs=$(nproc)

# A compiler whose sanitizer runtime is installed: g++ needs libasan and libubsan (they come with
# build-essential), clang++ needs libclang-rt-14-dev.
works() {
  local probe
  probe=$(mktemp -d)
  printf 'int main() { return 0; }\n' >"$probe/p.cpp"
  "$1" -fsanitize=address,undefined "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1 && "$probe/p"
  local ok=$?
  rm -rf "$probe"
  return $ok
}
cxx=
for c in ${KENDO_SANITIZE_CXX:-g++ clang++}; do
  if command -v "$c" >/dev/null 2>&1 && works "$c"; then
    cxx=$c
    break
  fi
done
if [ -z "$cxx" ]; then
  echo "tools/sanitize.sh: no compiler with a working sanitizer runtime" \
    "(g++ with libasan8 libubsan1, or clang++ with libclang-rt-14-dev)" >&2
  exit 1
fi

# Each test folder is built on its own (its make target), so the generator is fixed; a
# folder configured another way or with another compiler starts again from nothing.
stamp="Unix Makefiles, $cxx"
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/sanitize-stamp" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$build"
fi
mkdir -p "$build"
cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DKENDO_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER="$cxx" >"$build/configure.log" 2>&1 || {
  tail -n 20 "$build/configure.log" >&2
  exit 1
}
echo "$stamp" >"$build/sanitize-stamp"

areas=()
for dir in "$build"/tests/*/; do
  area=$(basename "$dir")
  [ -f "$dir/CTestTestfile.cmake" ] || continue
  # A folder left in build-asan/ by a test folder since moved or removed is not built.
  [ -f "tests/$area/CMakeLists.txt" ] || continue
  case $skip in *" $area "*) continue ;; esac
  areas+=("$area")
done

# The options also reach the test listing that runs at build time.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

echo "Sanitized build with $cxx of the ${#areas[@]} test folders below, in $build/" \
  "(log: $build/build.log)"
# One make over every folder's "all", as the folder Makefiles themselves do, so that every core
# stays busy across folders.
targets=()
for area in "${areas[@]}"; do targets+=("tests/$area/all"); done
run_logged "$build/build.log" "sanitized build" -- \
  make -C "$build" -f CMakeFiles/Makefile2 -j"$jobs" "${targets[@]}" || {
  build_failed "$build/build.log" tools/sanitize.sh
  exit 1
}

total=0
failed=0
log=$build/sanitize-ctest.log
: >"$log"
rm -f "$build"/junit-*.xml
for area in "${areas[@]}"; do
  area_start=$SECONDS
  status=0
  run_logged "$build/area.log" "  tests/$area" -- ctest --test-dir "$build/tests/$area" \
    --output-on-failure -j"$jobs" --output-junit "$PWD/$build/junit-$area.xml" || status=$?
  out=$(cat "$build/area.log")
  printf '%s\n' "$out" >>"$log"
  printf '  tests/%s: ' "$area"
  n=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' <<<"$out")
  bad=$(sed -n 's/.* \([0-9]*\) tests failed out of [0-9]*$/\1/p' <<<"$out")
  echo "${n:-0} tests, ${bad:-0} failed, $((SECONDS - area_start)) s"
  total=$((total + ${n:-0}))
  failed=$((failed + ${bad:-0}))
  # ctest failing without a failed test: no tests found, or a test that could not start.
  [ "$status" -eq 0 ] || [ "${bad:-0}" -gt 0 ] || failed=$((failed + 1))
done
read -r passed _ skipped < <(tools/test_counts.sh "$build"/junit-*.xml)
echo "Sanitized run: $total tests, $passed passed, $failed failed, $skipped skipped (log: $log)"
if [ "$failed" -ne 0 ]; then
  grep -E 'ERROR: (Address|Leak)Sanitizer|runtime error|\*\*\*Failed|Failed  |SUMMARY' "$log" |
    head -n 20 >&2 || true
  exit 1
fi
