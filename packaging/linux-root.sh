#!/usr/bin/env bash
# Makes the Debian 11 root (glibc 2.31, gcc 10's C++ runtime, Python 3.9)
# that the Linux release build links against (cmake/linux-glibc-2.31.cmake)
# and that .ci/old-linux.sh runs the packages in. It is made once per
# machine, outside the checkout, and kept: at $QUORLC_LINUX_ROOT, by default
# /var/cache/quorlc/bullseye. Made again only when the list of packages
# below changes. Needs root and Debian's mirror (QUORLC_DEBIAN_MIRROR).
set -euo pipefail
target=${QUORLC_LINUX_ROOT:-/var/cache/quorlc/bullseye}
mirror=${QUORLC_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# What the build needs (glibc's and gcc 10's development files, zlib's), the
# compiler for the test programs, Python with venv and pip for the wheel, and
# what the Python source package builds its library with, offline: Debian
# 11's own CMake (3.18), make, g++, setuptools and wheel.
include=libc6-dev,libstdc++-10-dev,g++-10,zlib1g-dev,python3,python3-venv,python3-pip,cmake,make,g++,python3-setuptools,python3-wheel
stamp=$target/.quorlc-root

[ "$(cat "$stamp" 2>/dev/null)" = "$include" ] && exit 0

command -v debootstrap >/dev/null || {
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
}
mkdir -p "$(dirname "$target")"
# One maker at a time; whoever waited finds the root made.
exec 9>"$target.lock"
flock 9
[ "$(cat "$stamp" 2>/dev/null)" = "$include" ] && exit 0

echo "Making the Debian 11 root $target (a few minutes, once)" >&2
partial=$target.partial
rm -rf "$partial"
trap 'rm -rf "$partial"' EXIT
if ! debootstrap --variant=minbase --include="$include" bullseye "$partial" "$mirror" >"$partial.log" 2>&1; then
  tail -5 "$partial.log" >&2
  echo "linux-root: debootstrap failed; its log is $partial.log" >&2
  exit 1
fi
rm -f "$partial.log"
partial=$(cd "$partial" && pwd -P)
# The linker reads the root from outside, where an absolute link such as
# /lib64/ld-linux-x86-64.so.2 -> /lib/x86_64-linux-gnu/ld-2.31.so would name
# the host's file. Relative links mean the same inside the root and out.
find "$partial/usr" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  dir=$(cd "$(dirname "$link")" && pwd -P)
  ln -sfn "$(realpath -m -s --relative-to="$dir" "$partial$(readlink "$link")")" "$link"
done
printf '%s\n' "$include" >"$partial/.quorlc-root"
rm -rf "$target"
mv "$partial" "$target"
trap - EXIT
