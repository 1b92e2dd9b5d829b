#!/usr/bin/env bash
# The Debian packages, three from one source, made from the debian build
# (installed under /usr, the library in the multiarch folder):
#   libquorlc1_<version>_amd64.deb     the shared library libquorlc.so.1
#   libquorlc-dev_<version>_amd64.deb  the headers, the static library,
#                                      quorlc.pc and the CMake package
#   quorlc-script_<version>_amd64.deb  the tool, its manual page, the schema
#                                      of --json and the inspector page
# Their control files come from packaging/debian/control through
# dpkg-gencontrol, with the dependencies dpkg-shlibdeps finds the binaries
# need. lintian must report no error and no warning. Called by
# packaging/build.sh, which sets root, dist, version and stage.
set -euo pipefail
build=$root/build/debian
work=$stage/deb
installed=$work/installed
mkdir -p "$work/debian"
DESTDIR=$installed cmake --install "$build" --strip >/dev/null
libdir=usr/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
# cmake --install --strip leaves static libraries as they are; strip them as
# Debian's own tools do.
strip --strip-debug --remove-section=.comment --remove-section=.note "$installed/$libdir/libquorlc.a"
# Debian keeps the licence in copyright and wants manual pages compressed.
rm "$installed/usr/share/doc/quorlc-script/LICENSE"
gzip -9n "$installed"/usr/share/man/man1/*.1

# package NAME PATH...: moves the installed PATHs into package NAME's tree,
# debian/NAME, where dpkg-shlibdeps expects it.
package() {
  local name=$1 path
  shift
  for path in "$@"; do
    mkdir -p "$work/debian/$name/$(dirname "$path")"
    mv "$installed/$path" "$work/debian/$name/$path"
  done
}
package libquorlc1 "$libdir"/libquorlc.so.1 "$libdir/libquorlc.so.$version"
package libquorlc-dev usr/include "$libdir"/libquorlc.so "$libdir"/libquorlc.a "$libdir"/pkgconfig "$libdir"/cmake
package quorlc-script usr/bin usr/share/man usr/share/quorlc-script usr/share/doc/quorlc-script
left=$(find "$installed" -type f -o -type l)
if [ -n "$left" ]; then
  echo "debian: installed files in no package: ${left//$installed\//}" >&2
  exit 1
fi

# The changelog and copyright that every package carries.
date=$(date -R -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")
printf 'quorlc-script (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' "$version" "$version" \
  "$(sed -n 's/^Maintainer: //p' "$root/packaging/debian/control")" "$date" >"$work/debian/changelog"
{
  printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
  printf 'Upstream-Name: quorlc-script\n\nFiles: *\n'
  printf 'Copyright: %s\n' "$(sed -n 's/^Copyright (c) //p' "$root/LICENSE")"
  printf 'License: Expat\n'
  sed -n '/^Permission/,$p' "$root/LICENSE" | sed 's/^$/./; s/^/ /'
} >"$work/debian/copyright"
cp "$root/packaging/debian/control" "$work/debian/control"

# The library is found by the dynamic linker's cache, which dpkg's trigger
# refreshes; shlibs tells other packages' dpkg-shlibdeps what it provides.
mkdir -p "$work"/debian/{libquorlc1,libquorlc-dev,quorlc-script}/DEBIAN
printf 'activate-noawait ldconfig\n' >"$work/debian/libquorlc1/DEBIAN/triggers"
printf 'libquorlc 1 libquorlc1 (>= %s)\n' "$version" >"$work/debian/libquorlc1/DEBIAN/shlibs"

cd "$work"
# What the binaries need, from dpkg-shlibdeps; the -dev package needs only
# what its control stanza says. (It reads this system's libpthread.so.0,
# which glibc 2.34 emptied, so it calls that need useless; glibc 2.31's
# libpthread holds the functions.)
dpkg-shlibdeps -Tdebian/libquorlc1.substvars "debian/libquorlc1/$libdir/libquorlc.so.$version"
dpkg-shlibdeps -Tdebian/quorlc-script.substvars debian/quorlc-script/usr/bin/quorlc-script
touch debian/libquorlc-dev.substvars
for name in libquorlc1 libquorlc-dev quorlc-script; do
  tree=$work/debian/$name
  doc=$tree/usr/share/doc/$name
  mkdir -p "$doc"
  cp debian/copyright "$doc/"
  gzip -9nc debian/changelog >"$doc/changelog.gz"
  dpkg-gencontrol -p"$name" -P"$tree" -T"debian/$name.substvars" -f"$work/files"
  (cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
  find "$tree" -type d -exec chmod 755 {} +
  dpkg-deb --root-owner-group -Zxz --build "$tree" "$dist/${name}_${version}_amd64.deb" >/dev/null
done
lintian --fail-on error,warning "$dist"/{libquorlc1,libquorlc-dev,quorlc-script}_"$version"_amd64.deb
