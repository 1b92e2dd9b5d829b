#!/usr/bin/env bash
# Makes the Linux release tarball of the default build and checks that it
# holds the tool, the manual page, the static and the shared library, the
# public headers (those of include/quorlc/ and the generated version
# header) and no other, the CMake and pkg-config package files, README.md,
# LICENSE and the schema of --json; that the shared library is named for its major version; and that
# it exports the C interface only.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/default
cmake --build --preset default --target package

name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
major=${version%%.*}
tarball="$build/$name.tar.gz"
echo "$tarball:"
listing=$(tar tzf "$tarball")
echo "$listing" | grep -v '/$' | sed 's/^/  /'

expected=(
  bin/quorlc-script
  lib/libquorlc.a
  lib/libquorlc.so
  "lib/libquorlc.so.$major"
  "lib/libquorlc.so.$version"
  lib/cmake/quorlc/quorlcConfig.cmake
  lib/cmake/quorlc/quorlcConfigVersion.cmake
  lib/cmake/quorlc/quorlcTargets.cmake
  lib/pkgconfig/quorlc.pc
  share/man/man1/quorlc-script.1
  share/doc/quorlc-script/README.md
  share/doc/quorlc-script/LICENSE
  share/doc/quorlc-script/quorlc-script.schema.json
)
headers=(include/quorlc/version.h)
for header in include/quorlc/*.h; do headers+=("$header"); done
expected+=("${headers[@]}")

status=0
for file in "${expected[@]}"; do
  if ! grep -qxF "$name/$file" <<<"$listing"; then
    echo "missing from the package: $file" >&2
    status=1
  fi
done
while IFS= read -r file; do
  if ! printf '%s\n' "${headers[@]}" | grep -qxF "${file#"$name"/}"; then
    echo "a header that is not public is in the package: $file" >&2
    status=1
  fi
done < <(grep "^$name/include/.*[^/]$" <<<"$listing")

library="$name/lib/libquorlc.so.$version"
if grep -qxF "$library" <<<"$listing"; then
  unpacked=$(mktemp -d)
  trap 'rm -rf "$unpacked"' EXIT
  tar xzf "$tarball" -C "$unpacked" "$library"
  soname=$(objdump -p "$unpacked/$library" | sed -n 's/^ *SONAME *//p')
  if [ "$soname" != "libquorlc.so.$major" ]; then
    echo "the shared library's SONAME is '$soname', not libquorlc.so.$major" >&2
    status=1
  fi
  exports=$(nm -D --defined-only -C "$unpacked/$library" | cut -d' ' -f3-)
  echo "$library exports $(wc -l <<<"$exports") symbols"
  if leaked=$(grep -vE '^quorlc_[a-z_]+$' <<<"$exports"); then
    echo "the shared library exports what is not its API:" >&2
    echo "$leaked" | sed 's/^/  /' >&2
    status=1
  fi
fi
exit "$status"
