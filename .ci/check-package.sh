#!/usr/bin/env bash
# Makes the Linux release tarball of the default build and checks that it
# holds the tool, the manual page, the library, every header of src/ under
# include/quorlc/, the CMake package files, README.md and LICENSE.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/default
cmake --build --preset default --target package

name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
tarball="$build/$name.tar.gz"
echo "$tarball:"
listing=$(tar tzf "$tarball")
echo "$listing" | grep -v '/$' | sed 's/^/  /'

expected=(
  bin/quorlc-script
  lib/libquorlc.a
  lib/cmake/quorlc/quorlcConfig.cmake
  lib/cmake/quorlc/quorlcConfigVersion.cmake
  lib/cmake/quorlc/quorlcTargets.cmake
  share/man/man1/quorlc-script.1
  share/doc/quorlc-script/README.md
  share/doc/quorlc-script/LICENSE
)
while IFS= read -r header; do
  expected+=("include/quorlc/${header#src/}")
done < <(find src -name '*.h' | sort)

missing=0
for file in "${expected[@]}"; do
  if ! grep -qxF "$name/$file" <<<"$listing"; then
    echo "missing from the package: $file" >&2
    missing=1
  fi
done
exit "$missing"
