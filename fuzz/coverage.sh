#!/usr/bin/env bash
# Measures the line coverage that the fuzz corpus (the seeds and what run.sh
# has grown under build/fuzz/corpus) reaches in the script and listing code:
# builds the targets with clang's source coverage, runs each once over its
# corpus and reports per file. Run fuzz/run.sh first to have a corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/fuzz-coverage
targets=(load_fuzzer listing_fuzzer byte_keyed_table_fuzzer zlib_envelope_fuzzer)

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORLC_BUILD_FUZZ=ON \
  -DQUORLC_BUILD_TESTS=OFF -DQUORLC_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping" >/dev/null
# Only the targets: the tool and the generators lack the coverage runtime here.
cmake --build "$build" --target "${targets[@]}"

rm -rf "$build/profiles"
mkdir -p "$build/profiles"
objects=()
for target in "${targets[@]}"; do
  inputs=("build/fuzz/seeds/$target")
  [ -d "build/fuzz/corpus/$target" ] && inputs+=("build/fuzz/corpus/$target")
  LLVM_PROFILE_FILE="$build/profiles/$target.profraw" "$build/fuzz/$target" -runs=0 "${inputs[@]}" \
    >"$build/$target.log" 2>&1
  objects+=(-object "$build/fuzz/$target")
done
llvm-profdata-14 merge -sparse "$build"/profiles/*.profraw -o "$build/corpus.profdata"
for folder in src/format src/script src/listing; do
  echo "== $folder"
  llvm-cov-14 report "${objects[@]:1}" -instr-profile="$build/corpus.profdata" "$folder"
done
