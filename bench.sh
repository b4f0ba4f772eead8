#!/usr/bin/env bash
# Builds the benchmarks into build-bench (Release) and runs all of them in one private Xvfb: frame
# cost, geometry cost, key latency, loader throughput and start-up, each beside its reference.
# Prints a summary within 100 columns and writes every figure to build-bench/bench.csv and
# build-bench/bench.md. Then, unless --only leaves out "web", the web edition's figures in headless
# Chromium (web/bench.mjs: a summary, and every figure in build-bench/web-bench.md).
set -euo pipefail
cd "$(dirname "$0")"
usage='usage: ./bench.sh [--quick] [--only=frame,loader,latency,startup,web] [--gap=MS] [--csv=FILE]
  Builds the benchmarks into build-bench/ and runs them: the native ones in one private Xvfb
  (build-bench/bin/bench_run --help tells their options), then the web edition'\''s in headless
  Chromium. --quick runs each once and briefly, to show that they run; its figures mean nothing.'
case " $* " in *" --help "*) echo "$usage"; exit 0 ;; esac
. tools/deps.sh
ensure_packages libbenchmark-dev
private_tmpdir bench

echo "Building the benchmarks into build-bench/ (log: build-bench/build.log)"
mkdir -p build-bench
run_logged build-bench/build.log building -- bash -c "cmake -S . -B build-bench \
  -DCMAKE_BUILD_TYPE=Release -DKENDO_BENCH=ON &&
  cmake --build build-bench -j$(nproc) --target kendo_bench" || {
  build_failed build-bench/build.log bench.sh
  exit 1
}
# bench_run leaves out the sections --only does not name, "web" among them.
case " $* " in
  *" --only=web "*) ;;
  *)
    echo "The native benchmarks in a private Xvfb (about 2 min; with --quick about 10 s)"
    build-bench/bin/bench_run "$@" ;;
esac
case " $* " in *" --only="*) case " $* " in *--only=*web*) ;; *) exit 0 ;; esac ;; esac

echo
echo "The web edition's benchmark in headless Chromium (about 4 min, most of it Lighthouse's;"
echo "with --quick about 1 min; from nothing about 30 s more to build its site)"
ensure_web chromium npm
run_logged build-bench/web-build.log "building the site" -- web/build.sh || {
  build_failed build-bench/web-build.log bench.sh
  exit 1
}
ensure_browser_driver
quick=()
case " $* " in *" --quick "*) quick=(--quick) ;; esac
node web/bench.mjs "${quick[@]}" build-bench/web-bench.md
