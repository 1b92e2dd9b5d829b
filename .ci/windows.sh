#!/usr/bin/env bash
# The Windows stage of CI: installs the MinGW-w64 cross compilers and wine64
# where they are missing, builds 32-bit Windows (build and import check only:
# this machine's kernel cannot run 32-bit code) and 64-bit Windows, and runs
# the whole test suite on the 64-bit build under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# The -posix compilers: GoogleTest needs std::mutex, which the win32 thread
# model lacks.
if ! command -v i686-w64-mingw32-g++-posix >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  [ ! -f /usr/i686-w64-mingw32/lib/libz.a ] || [ ! -f /usr/x86_64-w64-mingw32/lib/libz.a ] || [ ! -x "$wine" ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends \
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 >/dev/null
fi
