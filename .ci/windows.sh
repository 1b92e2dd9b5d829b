#!/usr/bin/env bash
# The Windows stage of CI: installs the MinGW-w64 cross compilers and wine64
# where they are missing, builds 32-bit Windows (build, import and package
# checks only: this machine's kernel cannot run 32-bit code) and 64-bit
# Windows, runs the whole test suite on the 64-bit build under wine64, answers
# a dropped script's role offer in a real Wine console, and checks both zips,
# which carry the page of the web build (built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# The -posix compilers: GoogleTest needs std::mutex, which the win32 thread
# model lacks.
if ! command -v i686-w64-mingw32-g++-posix >/dev/null || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  [ ! -f /usr/i686-w64-mingw32/lib/libz.a ] || [ ! -f /usr/x86_64-w64-mingw32/lib/libz.a ] || [ ! -x "$wine" ] ||
  ! command -v tmux >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends \
    g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 tmux >/dev/null
fi

# The zips carry the page; .ci/web.sh builds it (and installs emscripten) when
# the whole CI runs, so this is for the Windows stage run alone.
if [ ! -f build/web/quorlc-inspector.html ]; then
  cmake --preset web >/dev/null
  cmake --build --preset web
fi

# Shared by both builds: warnings are errors, as in the presets; no benchmarks.
windows_build() {
  local build=$1 toolchain=$2
  shift 2
  cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUORLC_BUILD_BENCH=OFF "$@"
  cmake --build "$build"
}

# 32-bit: the library and the tool must build; nothing runs.
windows_build build/win32 cmake/mingw-i686.cmake -DQUORLC_BUILD_TESTS=OFF
bash .ci/windows-imports.sh i686-w64-mingw32-objdump build/win32/quorlc-script.exe
bash .ci/windows-imports.sh i686-w64-mingw32-objdump build/win32/quorlc.dll
bash .ci/check-windows-package.sh build/win32 i686-w64-mingw32-windres

# 64-bit: the whole suite under wine64, with one persistent wineserver. Its
# first program starts Wine's background services, which keep their standard
# streams open: that program is wineboot, with them redirected, so that no
# test run waits for them.
windows_build build/win64 cmake/mingw-x86_64.cmake
bash .ci/windows-imports.sh x86_64-w64-mingw32-objdump build/win64/quorlc-script.exe
bash .ci/windows-imports.sh x86_64-w64-mingw32-objdump build/win64/quorlc.dll
export WINEPREFIX="$PWD/build/win64/wineprefix" WINEDEBUG=-all
unset DISPLAY
mkdir -p "$WINEPREFIX"
"$wineserver" -k >/dev/null 2>&1 || true
"$wineserver" -p
trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
"$wine" wineboot --init </dev/null >/dev/null 2>&1
# Debian's wine64 comes without Wine's preloader, which reserves the address
# ranges Windows programs need before anything else is mapped; with address
# space randomisation a start now and then finds a range taken and fails
# (a test that dies at once, or CreateProcess error 1359). Without the
# randomisation every start sees the same layout.
fixed_layout=(setarch "$(uname -m)" --addr-no-randomize)
(cd build/win64 && "${fixed_layout[@]}" ctest --output-on-failure --parallel 2)
"${fixed_layout[@]}" bash .ci/wine-console-role.sh build/win64
bash .ci/check-windows-package.sh build/win64 x86_64-w64-mingw32-windres
echo "Windows stage: ${SECONDS} s"
