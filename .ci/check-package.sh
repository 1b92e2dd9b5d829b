#!/usr/bin/env bash
# Makes the Linux release tarball of the default build and checks that it
# holds the tool, the manual page, the static and the shared library, the
# public headers (those of include/quorlc/ and the generated version
# header) and no other, the CMake and pkg-config package files, README.md,
# LICENSE and the schema of --json; that the shared library is named for its major version; that
# it exports the C interface only; and that a program in C links the static
# library whole into a program of its own (-static), through pkg-config and
# through a C-only CMake project, and re-roles a sample as the tool does.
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

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
library="$name/lib/libquorlc.so.$version"
if grep -qxF "$library" <<<"$listing"; then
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
# The static link from C, both ways, against the unpacked tarball. Each
# program must need no shared library and save what the tool saves.
command -v pkg-config >/dev/null || {
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends pkgconf >/dev/null
}
tar xzf "$tarball" -C "$unpacked"
prefix=$unpacked/$name
static=$unpacked/static
mkdir "$static"
cp samples/harvester.qcs "$static/expected.qcs"
"$build/quorlc-script" "$static/expected.qcs" --setaiharvesterid >/dev/null
flags=$(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --static --cflags --libs quorlc)
echo "pkg-config --static --cflags --libs quorlc: ${flags//$prefix/<prefix>}"
# shellcheck disable=SC2086 # the flags are words
gcc -std=c99 -Wall -Wextra -Werror -pedantic -static tests/install/static_c/reroll_static.c $flags -o "$static/by-pkg-config"
cmake -S tests/install/static_c -B "$static/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$static/cmake" >/dev/null
cp "$static/cmake/reroll-static" "$static/by-cmake"
for way in by-pkg-config by-cmake; do
  if readelf -d "$static/$way" | grep -q NEEDED; then
    echo "the static link $way still needs shared libraries:" >&2
    readelf -d "$static/$way" | grep NEEDED >&2
    status=1
  fi
  if "$static/$way" samples/harvester.qcs "$static/$way.qcs" && cmp -s "$static/$way.qcs" "$static/expected.qcs"; then
    echo "static link from C $way: saves what the tool saves"
  else
    echo "the program linked statically $way does not save what the tool saves" >&2
    status=1
  fi
done
exit "$status"
