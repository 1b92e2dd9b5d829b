#!/usr/bin/env bash
# The Python wheels that carry the library, each built from a copy of
# bindings/python with the library put into the package folder, with Debian's
# Python, setuptools and wheel, offline (see bindings/python/setup.py):
#   quorlc-<version>-py3-none-manylinux_2_<N>_x86_64.whl  the library with zlib
#     and the C++ runtime linked in, so that it needs glibc alone; N is the
#     newest GLIBC_2.N symbol version it needs;
#   quorlc-<version>-py3-none-win_amd64.whl, -win32.whl  quorlc.dll of each
#     Windows build.
# Called by packaging/build.sh, which sets root, dist, version and stage.
set -euo pipefail

# wheel LIBRARY NAME_IN_PACKAGE PLATFORM
wheel() {
  local library=$1 name=$2 platform=$3 copy=$stage/python-$3
  cp -r "$root/bindings/python" "$copy"
  rm -rf "$copy/build" "$copy"/*.egg-info "$copy/tests"
  find "$copy" -name __pycache__ -prune -exec rm -rf {} +
  cp "$library" "$copy/quorlc/$name"
  printf '\n[bdist_wheel]\nplat_name = %s\n' "$platform" >>"$copy/setup.cfg"
  /usr/bin/python3 -m pip wheel --quiet --no-index --no-build-isolation --no-deps --wheel-dir "$dist" "$copy"
}

linux=$stage/libquorlc.so.1
glibc=$(objdump -T "$linux" | grep -o 'GLIBC_2\.[0-9]*' | sort -t. -k2 -n | tail -1)
wheel "$linux" libquorlc.so.1 "manylinux_2_${glibc#GLIBC_2.}_x86_64"
wheel "$stage/win64/quorlc.dll" quorlc.dll win_amd64
wheel "$stage/win32/quorlc.dll" quorlc.dll win32
