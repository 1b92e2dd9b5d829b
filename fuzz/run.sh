#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, writes their seeds and runs each target for a
# while (seconds as the first argument, 60 by default). Fails when a target
# crashes, leaks, times out on one input or runs out of memory, and prints the
# input that did it (base64) so that a CI log carries the reproducer.
# Reproduce with: build/fuzz/fuzz/TARGET FILE
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
targets=(load_fuzzer listing_fuzzer byte_keyed_table_fuzzer zlib_envelope_fuzzer)

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORLC_SANITIZE=ON \
  -DQUORLC_BUILD_FUZZ=ON -DQUORLC_BUILD_TESTS=OFF -DQUORLC_BUILD_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  >/dev/null || exit 1
cmake --build "$build" || exit 1

# The seeds are made afresh; the corpus each target grows stays in the build
# folder from run to run.
rm -rf "$build/seeds"
"$build/fuzz/quorlc_make_corpus" "$build/seeds" || exit 1

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  seeds=("$build/seeds/$target")
  [ "$target" = load_fuzzer ] && seeds+=(samples)
  echo "== $target: ${seconds} s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -max_len=65536 \
      -dict=fuzz/quorlc.dict -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "${seeds[@]}" 2>"$build/$target.log"; then
    failed=1
    tail -n 60 "$build/$target.log"
    for input in "$artifacts"/*; do
      [ -f "$input" ] || continue
      echo "-- reproducer $input ($(stat -c %s "$input") bytes), base64:"
      base64 "$input"
    done
  fi
  grep -E '^(stat::number_of_executed_units|#[0-9]+ +DONE)' "$build/$target.log" || true
done
if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a failing input (see above)"
  exit 1
fi
echo "fuzzing: ${#targets[@]} targets ran ${seconds} s each without a failure"
