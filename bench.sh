#!/usr/bin/env bash
# Builds the benchmarks into build-bench (Release) and runs all of them in one private Xvfb: frame
# cost, geometry cost, key latency, loader throughput and start-up, each beside its reference.
# Prints the table and writes build-bench/bench.csv and build-bench/bench.md.
# Options go to bench_run: --quick (fewer repetitions), --only=frame,loader,latency,startup,
# --gap=MS (pause between keys, 40 by default), --csv=FILE. Then, unless --only leaves out "web",
# the web edition's figures in headless Chromium (web/bench.mjs, also in build-bench/web-bench.md).
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
ensure_packages libbenchmark-dev

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKENDO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target kendo_bench
build-bench/bin/bench_run "$@"

case " $* " in *" --only="*) case " $* " in *--only=*web*) ;; *) exit 0 ;; esac ;; esac
ensure_web chromium npm
web/build.sh >/dev/null
ensure_browser_driver
echo
node web/bench.mjs build-bench/web-bench.md
