#!/usr/bin/env bash
# Builds the loader benchmarks in release mode, writes their fixtures (kept in
# the build folder, and written again when a generator changed) and runs them:
# first loads inside one process, then many loads on two threads against one,
# then whole processes of the tool against the minimal program on the ordinary
# fixtures and the files built to hurt.
# Not part of CI: it takes minutes and its figures depend on the machine.
#
#   bench/run.sh                   everything
#   bench/run.sh --process [NAME...]
#                                  whole processes only, fewer runs, and only
#                                  the named fixtures if any are given
#                                  (QUORLC_BENCH_PROCESS=1 does the same)
#   bench/run.sh --listing [--process] [NAME...]
#                                  also the code listing of each fixture into
#                                  /dev/null, beside its report and objdump
#                                  decoding the same code
# QUORLC_BENCH_TIMEOUT (seconds, 60 by default) is how long one run of the tool
# may take before it is killed and its fixture is given up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench-release"

processOnly=${QUORLC_BENCH_PROCESS:-0}
listing=0
while [ "${1:-}" = "--process" ] || [ "${1:-}" = "--listing" ]; do
  [ "$1" = "--process" ] && processOnly=1
  [ "$1" = "--listing" ] && listing=1
  shift
done
only=$(IFS=,; echo "$*")

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORLC_BUILD_TESTS=OFF -DQUORLC_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target quorlc-script quorlc_make_fixtures quorlc_make_hostile quorlc_baseline \
  quorlc_load_bench quorlc_process_bench quorlc_thread_bench

# Fixtures are written again only when their generator is newer than them.
fixtures="$build/fixtures"
hostile="$build/hostile"
if [ ! -f "$fixtures/fixtures.tsv" ] || [ "$build/bench/quorlc_make_fixtures" -nt "$fixtures/fixtures.tsv" ]; then
  rm -rf "$fixtures"
  "$build/bench/quorlc_make_fixtures" "$fixtures"
fi
if [ ! -f "$hostile/fixtures.tsv" ] || [ "$build/bench/quorlc_make_hostile" -nt "$hostile/fixtures.tsv" ]; then
  rm -rf "$hostile"
  "$build/bench/quorlc_make_hostile" "$hostile"
fi

processArgs=(--timeout="${QUORLC_BENCH_TIMEOUT:-60}")
[ -n "$only" ] && processArgs+=(--only="$only")
[ "$listing" = 1 ] && processArgs+=(--listing)
if [ "$processOnly" = 1 ]; then
  processArgs+=(--quick)
else
  echo "== loads inside one process"
  "$build/bench/quorlc_load_bench" "$fixtures"
  echo
  echo "== many loads on two threads against one"
  "$build/bench/quorlc_thread_bench" "$build/threads"
  echo
fi
echo "== whole processes: quorlc-script FILE against the minimal program"
"$build/bench/quorlc_process_bench" "${processArgs[@]}" "$build/quorlc-script" "$build/bench/quorlc_baseline" \
  "$fixtures" "$hostile"
