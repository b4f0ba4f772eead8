#!/usr/bin/env bash
# Fuzzes the TGA loader for a bounded time: tools/fuzz.sh [SECONDS] (default 60, or
# KENDO_FUZZ_SECONDS). Builds tga_fuzz with clang++ in build-fuzz/, starts from the seed images of
# kendo_tgacorpus, and fails on any finding; the inputs behind a finding are copied into
# tests/fuzz/regressions/ so that the replay test keeps running them.
set -euo pipefail
cd "$(dirname "$0")/.."

usage='usage: tools/fuzz.sh [SECONDS]
  Fuzzes the TGA loader with libFuzzer for SECONDS (a whole number, at least 1; default 60 or
  $KENDO_FUZZ_SECONDS), in build-fuzz/; a finding fails the run and is kept in
  tests/fuzz/regressions/. Installs clang and its runtime when they are missing.'
[ "${1:-}" = --help ] && { echo "$usage"; exit 0; }
seconds=${1:-${KENDO_FUZZ_SECONDS:-60}}
case $seconds in
'' | *[!0-9]* | 0)
  echo "$usage" >&2
  exit 2
  ;;
esac

build=build-fuzz
regressions=tests/fuzz/regressions
jobs=$(nproc)

. tools/deps.sh
ensure_fuzzer
mkdir -p "$build"
echo "Building the fuzz target with clang++ into $build/ (log: $build/build.log)"
run_logged "$build/build.log" "building the fuzz target" -- bash -c "cmake -S . -B $build \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ -DKENDO_FUZZ=ON &&
  cmake --build $build -j$jobs --target tga_fuzz kendo_tgacorpus" || {
  build_failed "$build/build.log" tools/fuzz.sh
  exit 1
}

# Fresh folders each run: the seeds are written by the tool, the corpus is what libFuzzer grows
# (it only ever writes into the first folder it is given). The kept regressions are read as seeds
# too, so a finding that is back shows up at once.
seeds=$build/fuzz-seeds
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
rm -rf "$seeds" "$corpus" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
"$build/bin/kendo_tgacorpus" "$seeds"

log=$build/fuzz.log
summary=$build/fuzz-summary.txt
echo "Fuzzing the TGA loader for $seconds s (log: $log)"
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  run_logged "$log" fuzzing -- \
  "$build/bin/tga_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds" "$regressions" ||
  status=$?

# libFuzzer ends with "Done N runs in S second(s)" and a last status line "#N DONE ... corp: C/Bb";
# after a finding only its final stats give the runs. A crash while the seeds load leaves no
# status line at all, hence the fallbacks.
stats() { sed -n "$1" "$log" | tail -n 1 || true; }
runs=$(stats 's/^Done \([0-9]*\) runs in .*/\1/p')
took=$(stats 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p')
[ -n "$runs" ] || runs=$(stats 's/^stat::number_of_executed_units: *//p')
units=$(stats 's/.* corp: \([0-9]*\)\/.*/\1/p')
bytes=$(stats 's/.* corp: [0-9]*\/\([0-9]*[a-zA-Z]*\) .*/\1/p')
found=()
for f in "$artifacts"/*; do
  [ -e "$f" ] || continue
  cp "$f" "$regressions/"
  found+=("$regressions/$(basename "$f")")
done

{
  echo "seconds: $seconds"
  echo "runs: ${runs:-unknown}${took:+ in $took s}"
  echo "corpus: ${units:-unknown} inputs of ${bytes:-unknown} in all;" \
    "$(find "$seeds" -type f | wc -l) seeds, $(find "$corpus" -type f | wc -l) inputs added"
  echo "findings: ${#found[@]}"
  for f in "${found[@]}"; do echo "  $f"; done
  echo "libFuzzer exit status: $status"
} >"$summary"
cat "$summary"

if [ "${#found[@]}" -gt 0 ] || [ "$status" -ne 0 ]; then
  echo "tools/fuzz.sh: the fuzzer found a fault; see $log" >&2
  grep -m 5 -E 'ERROR|tga_fuzz:|SUMMARY' "$log" >&2 || tail -n 20 "$log" >&2
  exit 1
fi
