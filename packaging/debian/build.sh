#!/usr/bin/env bash
# quorlc-script_<version>_amd64.deb from the default build, installed with
# prefix /usr into a staged tree: the tool, the shared and static libraries,
# the headers, quorlc.pc, the CMake package, the manual page and the schema
# of --json. Its Depends line is what dpkg-shlibdeps finds the binaries need;
# lintian must report no error. Called by packaging/build.sh, which sets
# root, dist, version and stage.
set -euo pipefail
here=$root/packaging/debian
tree=$stage/deb/tree
mkdir -p "$tree/DEBIAN"
DESTDIR=$tree cmake --install "$root/build/default" --prefix /usr --strip >/dev/null

# cmake --install --strip leaves static libraries as they are.
strip --strip-debug "$tree"/usr/lib/libquorlc.a
doc=$tree/usr/share/doc/quorlc-script
# Debian keeps the licence in copyright and wants manual pages and the
# changelog compressed.
rm "$doc/LICENSE"
{
  printf 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n'
  printf 'Upstream-Name: quorlc-script\n\nFiles: *\n'
  printf 'Copyright: %s\n' "$(sed -n 's/^Copyright (c) //p' "$root/LICENSE")"
  printf 'License: Expat\n'
  sed -n '/^Permission/,$p' "$root/LICENSE" | sed 's/^$/./; s/^/ /'
} >"$doc/copyright"
gzip -9n "$tree"/usr/share/man/man1/*.1
printf 'quorlc-script (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$version" "$version" "the quorlc-script authors <quorlc-script@users.noreply.invalid>" \
  "$(date -R -d "@${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)}")" | gzip -9n >"$doc/changelog.gz"

# The library is found by the dynamic linker's cache, which dpkg's trigger
# refreshes; shlibs tells other packages' dpkg-shlibdeps what it provides.
printf 'activate-noawait ldconfig\n' >"$tree/DEBIAN/triggers"
printf 'libquorlc 1 quorlc-script (>= %s)\n' "$version" >"$tree/DEBIAN/shlibs"

# dpkg-shlibdeps wants a source package around the binaries.
mkdir -p "$stage/deb/debian"
printf 'Source: quorlc-script\n\nPackage: quorlc-script\nArchitecture: amd64\n' >"$stage/deb/debian/control"
binaries=("$tree"/usr/bin/quorlc-script "$tree"/usr/lib/libquorlc.so.1.*)
depends=$(cd "$stage/deb" && dpkg-shlibdeps -O -S"$tree" "${binaries[@]/#/-e}" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
size=$(du -sk --exclude=DEBIAN "$tree" | cut -f1)
sed "s/@VERSION@/$version/; s/@SIZE@/$size/; s/@DEPENDS@/$depends/" "$here/control.in" >"$tree/DEBIAN/control"
(cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$tree/DEBIAN/md5sums"
find "$tree" -type d -exec chmod 755 {} +

deb=$dist/quorlc-script_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$tree" "$deb" >/dev/null
# Errors fail the build; warnings are shown.
lintian --fail-on error "$deb"
