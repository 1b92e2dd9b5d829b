#!/usr/bin/env bash
# The Linux packages on the oldest release they promise: in the Debian 11
# root (glibc 2.31, Python 3.9) that packaging/linux-root.sh makes once per
# machine, the tarball's tool, the manylinux wheel in a venv of the root's
# Python, installed offline, the Python source package, built offline there
# with the root's own CMake, compiler and setuptools, and the NuGet package's
# linux-x64 library, loaded by a C program built there, each re-role a
# sample; every saved file must equal the default build's save
# (.ci/packages/in-debian-11.sh). Called by
# .ci/packages.sh after packaging/build.sh has filled dist/.
# The root gets /proc, mounted in a mount namespace of its own, so that the
# mount ends with the run however the run ends; the run's folder in the
# root's /tmp is removed on every exit path.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dist=$root/dist
linux_root=${QUORLC_LINUX_ROOT:-/var/cache/quorlc/bullseye}
bash packaging/linux-root.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)

work=$(mktemp -d "$linux_root/tmp/quorlc-XXXXXX")
trap 'rm -rf "$work"' EXIT
tar xzf "$dist/quorlc-script-$version-Linux.tar.gz" -C "$work"
mv "$work/quorlc-script-$version-Linux" "$work/tarball"
cp "$dist"/quorlc-"$version"-py3-none-manylinux_*_x86_64.whl "$dist/quorlc-$version.tar.gz" "$work/"
unzip -q -j "$dist/Quorlc.$version.nupkg" runtimes/linux-x64/native/libquorlc.so.1 -d "$work/nupkg"
cp samples/harvester.qcs "$work/"
cp samples/harvester.qcs "$work/expected.qcs"
build/default/quorlc-script "$work/expected.qcs" --setaiharvesterid >/dev/null
cp .ci/packages/reroll.py .ci/packages/reroll.c .ci/packages/in-debian-11.sh "$work/"

# Inside the namespace: /proc mounted, the test run from its folder in the
# root, /proc unmounted whatever the test returned.
# shellcheck disable=SC2016 # the inner shell expands them
unshare --mount --propagation private -- /bin/sh -c '
  mount -t proc proc "$1/proc" || exit 1
  chroot "$1" /bin/sh -c "cd \"$2\" && exec /bin/sh in-debian-11.sh"
  status=$?
  umount "$1/proc"
  exit $status' sh "$linux_root" "/tmp/$(basename "$work")"
