#!/usr/bin/env bash
# Makes the Windows zip of a cross-build and checks what a modder gets: the
# files at the top of the zip (no folder of its own), README.txt, LICENSE.txt
# and THIRD-PARTY-NOTICES.txt with CRLF line ends, the samples byte for byte,
# the page, lib/quorlc.def listing the DLL's exports, the program's version
# resource, which must carry the version of project(), and its manifest: the
# asInvoker execution level, Windows 7 to 11 as supported systems, the UTF-8
# code page and long paths.
# Usage: check-windows-package.sh BUILD_DIR WINDRES
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 windres=$2

cmake --build "$build" --target package >/dev/null
name=$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip="$build/$name.zip"
echo "$zip:"
listing=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
sed 's/^/  /' <<<"$listing"

expected=(LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt quorlc-script.exe quorlc-inspector.html
  quorlc.dll lib/libquorlc.dll.a lib/quorlc.def include/quorlc/quorlc.h include/quorlc/version.h)
for sample in samples/*.qcs; do expected+=("$sample"); done
status=0
fail() { echo "windows package: $*" >&2; status=1; }
[ "$listing" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
  fail "expected exactly: ${expected[*]}"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$OLDPWD/$zip")
for text in README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  file="$unpacked/$text"
  [ -s "$file" ] || { fail "$text is missing or empty"; continue; }
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  [ "$lines" = "$crlf" ] || fail "$text: $((lines - crlf)) of $lines lines do not end in CRLF"
done
grep -q "quorlc-script $version for Windows" "$unpacked/README.txt" || fail "README.txt does not name version $version"
for sample in samples/*.qcs; do
  cmp -s "$sample" "$unpacked/$sample" || fail "$sample differs from the repository's"
done

# The import library's source for MSVC: exactly the DLL's exports.
bash .ci/windows-exports.sh "${windres%windres}objdump" "$unpacked/quorlc.dll" "$unpacked/lib/quorlc.def" >/dev/null ||
  fail "lib/quorlc.def does not list the exports of quorlc.dll"

# The version resources, as windres reads them back from the program and
# the library.
IFS=. read -r major minor patch <<<"$version"
for binary in quorlc-script.exe quorlc.dll; do
  resources=$("$windres" -i "$unpacked/$binary" -O rc)
  grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resources" || fail "$binary: no FILEVERSION $major, $minor, $patch, 0"
  for value in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" '"ProductName", "quorlc-script"' \
    "\"OriginalFilename\", \"$binary\"" '"FileDescription", "' '"LegalCopyright", "Copyright '; do
    grep -qF "VALUE $value" <<<"$resources" || fail "$binary: the version resource lacks VALUE $value"
  done
done

# The manifest as windres reads it back, its quotes and line breaks dropped.
manifest=$("$windres" -i "$unpacked/quorlc-script.exe" -O rc | tr -d '"\\\n\r ')
for part in 'requestedExecutionLevellevel=asInvoker' \
  'supportedOSId={35138b9a-5d96-4fbd-8e2d-a2440225f93a}' 'supportedOSId={4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}' \
  'supportedOSId={1f676c76-80e1-4239-95bb-83d0f6d0da78}' 'supportedOSId={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' \
  '>UTF-8</activeCodePage>' '>true</longPathAware>'; do
  grep -qF "$part" <<<"$manifest" || fail "quorlc-script.exe: the manifest lacks $part"
done
[ "$status" = 0 ] && echo "$zip: contents, line ends and version resource as expected"
exit $status
