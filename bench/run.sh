#!/usr/bin/env bash
# Builds the loader benchmarks in release mode, writes their fixtures into a
# temporary folder and runs the benchmark on them. Not part of CI: it takes a
# minute or two and its figures depend on the machine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench-release"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORLC_BUILD_TESTS=OFF -DQUORLC_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target quorlc_make_fixtures quorlc_load_bench

fixtures="$(mktemp -d)"
trap 'rm -rf "$fixtures"' EXIT
"$build/bench/quorlc_make_fixtures" "$fixtures"
"$build/bench/quorlc_load_bench" "$fixtures"
