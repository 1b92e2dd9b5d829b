#!/usr/bin/env bash
# Makes every package into dist/:
#   libquorlc1_<version>_amd64.deb, libquorlc-dev_<version>_amd64.deb,
#   quorlc-script_<version>_amd64.deb            the library, its development
#                                                 files, and the tool (packaging/debian)
#   quorlc-<version>-py3-none-manylinux_2_<N>_x86_64.whl, -win_amd64.whl, -win32.whl
#                                                 the Python package with its library
#   quorlc-<version>.tar.gz                       the Python source package, which builds the library
#   Quorlc.<version>.nupkg                        the C# binding with the library of each platform
#   quorlc-<version>.tgz                          the JavaScript package with the WebAssembly module
#   quorlc-script-<version>-Linux.tar.gz, -win32.zip, -win64.zip   as `--target package` makes them
# Everything for Linux is built for glibc 2.31 or later (Debian 11, Ubuntu
# 20.04) against a Debian 11 root, which packaging/linux-root.sh makes once
# per machine: the release build (the tarball and the library that the wheel
# and the NuGet package carry) and the debian build (the .debs). Each of their
# binaries is checked for it. It reuses the builds under build/ (release,
# debian, web, win32, win64), as CI leaves them, and builds only what is
# missing or out of date; on a fresh checkout it builds all five. Nothing is
# written into the source folders: each package is staged in a temporary
# folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dist=$root/dist

packages=()
command -v dpkg-shlibdeps >/dev/null || packages+=(dpkg-dev)
command -v lintian >/dev/null || packages+=(lintian)
/usr/bin/python3 -c 'import setuptools' 2>/dev/null || packages+=(python3-setuptools)
/usr/bin/python3 -c 'import wheel' 2>/dev/null || packages+=(python3-wheel)
command -v mcs >/dev/null || packages+=(mono-mcs)
[ -f /usr/lib/mono/4.5/Facades/netstandard.dll ] || packages+=(mono-devel)
command -v clang++ >/dev/null || packages+=(clang)
command -v emcc >/dev/null || packages+=(emscripten)
command -v i686-w64-mingw32-g++-posix >/dev/null || packages+=(g++-mingw-w64-i686-posix)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || packages+=(g++-mingw-w64-x86-64-posix)
[ -f /usr/i686-w64-mingw32/lib/libz.a ] && [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || packages+=(libz-mingw-w64-dev)
if [ ${#packages[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi

# The builds, each configured only when missing. The web build comes first:
# the tarball, the Debian package and the Windows zips carry its page.
[ -f build/web/CMakeCache.txt ] || cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
bash packaging/linux-root.sh
[ -f build/release/CMakeCache.txt ] || cmake --preset release >/dev/null
cmake --build --preset release --target quorlc-script quorlc_library quorlc_shared quorlc_shared_standalone >/dev/null
[ -f build/debian/CMakeCache.txt ] || cmake --preset debian >/dev/null
cmake --build --preset debian --target quorlc-script quorlc_library quorlc_shared >/dev/null
for bits in 32 64; do
  build=build/win$bits
  if [ ! -f $build/CMakeCache.txt ]; then
    [ $bits = 32 ] && toolchain=cmake/mingw-i686.cmake || toolchain=cmake/mingw-x86_64.cmake
    cmake -S . -B $build -G Ninja -DCMAKE_TOOLCHAIN_FILE=$toolchain -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DQUORLC_BUILD_BENCH=OFF -DQUORLC_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build $build --target quorlc-script quorlc_shared >/dev/null
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf "$dist"
mkdir -p "$dist"
export root dist version stage

# The libraries that the wheels and the NuGet package carry, stripped as the
# release archives' are: for Linux with zlib and the C++ runtime linked in, so
# that it needs glibc alone; for Windows as the zips hold them.
strip --strip-unneeded -o "$stage/libquorlc.so.1" build/release/standalone/libquorlc.so.1
mkdir "$stage/win32" "$stage/win64"
i686-w64-mingw32-strip --strip-unneeded -o "$stage/win32/quorlc.dll" build/win32/quorlc.dll
x86_64-w64-mingw32-strip --strip-unneeded -o "$stage/win64/quorlc.dll" build/win64/quorlc.dll

# linux_floor ALSO_NEEDED BINARY...: each binary must start on glibc 2.31:
# no symbol version newer than GLIBC_2.31, none of the C++ runtime's (it is
# linked in), and no library but glibc's and those ALSO_NEEDED (a regular
# expression) from the system.
linux_floor() {
  local also=$1 binary newest
  shift
  for binary in "$@"; do
    newest=$(objdump -T "$binary" | grep -o 'GLIBC_2\.[0-9.]*' | sort -V | tail -1)
    if [ "$(printf '%s\n' "$newest" GLIBC_2.31 | sort -V | tail -1)" != GLIBC_2.31 ]; then
      echo "packaging: $binary needs $newest, newer than glibc 2.31" >&2
      exit 1
    fi
    if objdump -T "$binary" | grep -qE 'GLIBCXX_|CXXABI_'; then
      echo "packaging: $binary needs the system's C++ runtime:" \
        "$(objdump -T "$binary" | grep -oE '(GLIBCXX|CXXABI)_[0-9.]*' | sort -uV | tr '\n' ' ')" >&2
      exit 1
    fi
    if readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
      grep -Ev "^((libc|libm|libpthread|libdl|librt|ld-linux-x86-64)\.so\.[0-9]+$also)$" >&2; then
      echo "packaging: $binary needs the libraries above" >&2
      exit 1
    fi
  done
}
linux_floor '' "$stage/libquorlc.so.1"
linux_floor '|libz\.so\.1' build/release/quorlc-script build/release/libquorlc.so.1 \
  build/debian/quorlc-script build/debian/libquorlc.so.1

for build in build/release build/win32 build/win64; do
  cmake --build $build --target package >/dev/null
  name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
  cp "$build/$name".* "$dist/"
done
bash packaging/debian/build.sh
bash packaging/python.sh
bash packaging/nuget.sh
bash packaging/npm.sh

echo "dist/:"
(cd "$dist" && ls -l | sed -n 's/^[^ ]* *[0-9]* [^ ]* *[^ ]* *\([0-9]*\) .* \(.*\)$/  \2  \1 bytes/p')
