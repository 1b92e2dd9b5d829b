#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (seconds as the
# first argument, 60 by default), starting from a corpus of generated scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLC_SANITIZE=ON \
  -DQUORLC_BUILD_FUZZ=ON -DQUORLC_BUILD_TESTS=OFF -DQUORLC_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"
for target in "$build"/fuzz/*_fuzzer; do
  corpus="$build/corpus/$(basename "$target")"
  mkdir -p "$corpus"
  cp samples/* "$corpus"/ 2>/dev/null || true
  "$target" -max_total_time="$seconds" -max_len=65536 "$corpus"
done
