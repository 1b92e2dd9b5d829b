#!/usr/bin/env bash
# The C interface as other tools bind it, after the default build: the
# installed header through cffi (its test is skipped where cffi is missing,
# so it runs again here once cffi is installed), and the ABI of the shared
# library against the one recorded in cmake/libquorlc.so.1.abi, with
# libabigail. Any change but added functions (a function removed, a type or a
# signature changed) fails; added functions pass with a reminder to record
# the new ABI.
#
#   bash .ci/c-interface.sh               check
#   bash .ci/c-interface.sh --record-abi  record the ABI of the default build
#                                         (after adding to the interface; the
#                                         file is committed with the change)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/default
recorded=cmake/libquorlc.so.1.abi
library=$(ls "$build"/libquorlc.so.[0-9]*.[0-9]*.[0-9]*)
# The exported functions and the types they use, as the public headers declare
# them (a quorlc_script stays opaque); no paths or lines of this checkout, so
# that any checkout records the same.
abidw_options=(--exported-interfaces-only --headers-dir include/quorlc --drop-private-types --drop-undefined-syms
  --no-corpus-path --no-comp-dir-path --no-show-locs --short-locs)

missing=()
command -v abidw >/dev/null || missing+=(abigail-tools)
/usr/bin/python3 -c 'import cffi' 2>/dev/null || missing+=(python3-cffi)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ "${1:-}" = "--record-abi" ]; then
  abidw "${abidw_options[@]}" --out-file "$recorded" "$library"
  echo "recorded the ABI of $library in $recorded"
  exit 0
fi

ctest --preset default -R '^installed_header_through_cffi$'

current=$(mktemp)
trap 'rm -f "$current"' EXIT
abidw "${abidw_options[@]}" --out-file "$current" "$library"
# Anything but added functions fails: abidiff flags a removed function as
# incompatible, but a changed signature or type only as a change.
if ! abidiff --no-added-syms "$recorded" "$current"; then
  echo "the ABI of $library is not the one recorded in $recorded" >&2
  exit 1
fi
if ! abidiff "$recorded" "$current" >/dev/null; then
  echo "the ABI grew compatibly: record it with 'bash .ci/c-interface.sh --record-abi' and commit $recorded"
fi
echo "ABI of $library: compatible with $recorded"
