#!/usr/bin/env bash
# The Python packages, each built from a copy of bindings/python with Debian's
# Python, setuptools and wheel, offline (see bindings/python/setup.py):
#   quorlc-<version>-py3-none-manylinux_2_<N>_x86_64.whl  the library with zlib
#     and the C++ runtime linked in, so that it needs glibc alone; N is the
#     newest GLIBC_2.N symbol version it needs;
#   quorlc-<version>-py3-none-win_amd64.whl, -win32.whl  quorlc.dll of each
#     Windows build;
#   quorlc-<version>.tar.gz  the source package, for systems with no wheel:
#     the C++ sources of the library in native/, which `pip install` builds
#     with CMake.
# Each carries the LICENSE and the CHANGELOG (the wheels as
# quorlc/CHANGELOG.md, the source package at its root and, once built, in the
# package too). Called by packaging/build.sh, which sets root,
# dist, version and stage.
set -euo pipefail

# clean_copy NAME: a clean copy of the package folder in $stage/NAME, with
# the LICENSE and the CHANGELOG, which setup.py puts into the package.
clean_copy() {
  local copy=$stage/$1
  cp -r "$root/bindings/python" "$copy"
  rm -rf "$copy/build" "$copy"/*.egg-info "$copy/tests"
  find "$copy" -name __pycache__ -prune -exec rm -rf {} +
  cp "$root/LICENSE" "$root/CHANGELOG.md" "$copy/"
}

# wheel LIBRARY NAME_IN_PACKAGE PLATFORM
wheel() {
  local library=$1 name=$2 platform=$3 copy=$stage/python-$3
  clean_copy "python-$platform"
  cp "$library" "$copy/quorlc/$name"
  printf '\n[bdist_wheel]\nplat_name = %s\n' "$platform" >>"$copy/setup.cfg"
  /usr/bin/python3 -m pip wheel --quiet --no-cache-dir --no-index --no-build-isolation --no-deps --wheel-dir "$dist" "$copy"
}

# The source package holds what the shared library's target needs and no
# more: no command line, tests, tools or benchmarks, which QUORLC_LIBRARY_ONLY
# leaves out of the build. Windows' DLL takes its version resource from
# packaging/windows/ and its copyright line from the LICENSE.
sdist() {
  local native=$stage/python-sdist/native
  clean_copy python-sdist
  mkdir -p "$native/cmake" "$native/packaging/windows"
  cp "$root/CMakeLists.txt" "$root/LICENSE" "$native/"
  cp "$root"/cmake/{library.cmake,windows.cmake,web.cmake,version.h.in,exports.map} "$native/cmake/"
  cp "$root/packaging/windows/version.rc.in" "$native/packaging/windows/"
  cp -r "$root/include" "$root/src" "$native/"
  rm -rf "$native/src/cli"
  (cd "$stage/python-sdist" && /usr/bin/python3 setup.py --quiet sdist --dist-dir "$dist")
  [ -f "$dist/quorlc-$version.tar.gz" ] || { echo "packaging: no quorlc-$version.tar.gz was made" >&2; exit 1; }
}

linux=$stage/libquorlc.so.1
glibc=$(objdump -T "$linux" | grep -o 'GLIBC_2\.[0-9]*' | sort -t. -k2 -n | tail -1)
wheel "$linux" libquorlc.so.1 "manylinux_2_${glibc#GLIBC_2.}_x86_64"
wheel "$stage/win64/quorlc.dll" quorlc.dll win_amd64
wheel "$stage/win32/quorlc.dll" quorlc.dll win32
sdist
