#!/usr/bin/env bash
# The packages as their users get them: packaging/build.sh makes them all
# (reusing the builds of the stages before), then each is installed in a
# fresh place, with no quorlc library installed and no LD_LIBRARY_PATH, and
# re-roles a sample: the Linux wheel in a new venv of Debian's Python, the
# NuGet package's assembly and runtimes/ in an app folder under Mono, the npm
# tarball in a new folder, the Debian packages with dpkg. Each saved file must
# equal the tool's own save. The Debian packages are installed and removed
# each alone and the three together, with the manual page, pkg-config and a C
# program built against them, and must leave nothing behind when removed.
# The Linux packages then run in a Debian 11 root (.ci/old-linux.sh). The Windows DLLs of the wheels and of the NuGet package must
# export only the C interface, and the 64-bit one load under wine64.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

packages=()
/usr/bin/python3 -c 'import venv, ensurepip' 2>/dev/null || packages+=(python3-venv)
command -v mcs >/dev/null || packages+=(mono-mcs)
command -v mono >/dev/null || packages+=(mono-runtime)
command -v man >/dev/null || packages+=(man-db)
command -v pkg-config >/dev/null || packages+=(pkg-config)
command -v unzip >/dev/null || packages+=(unzip)
command -v x86_64-w64-mingw32-gcc-posix >/dev/null || packages+=(gcc-mingw-w64-x86-64-posix)
[ -x "$wine" ] || packages+=(wine64)
if [ ${#packages[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi

bash packaging/build.sh
bash .ci/js-loaders.sh  # the npm package through require() and in a browser bundle
dist=$root/dist
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/default/CMakeCache.txt)
unset LD_LIBRARY_PATH QUORLC_LIBRARY
if ldconfig -p | grep -q libquorlc ||
  dpkg-query -W -f '${Status}\n' quorlc-script libquorlc1 libquorlc-dev 2>/dev/null | grep -qv ' not-installed$'; then
  echo "packages: a quorlc package is installed on this system; remove it (dpkg -r quorlc-script libquorlc-dev libquorlc1) to test the packages alone" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp samples/harvester.qcs "$work/expected.qcs"
build/default/quorlc-script "$work/expected.qcs" --setaiharvesterid >/dev/null
status=0
# same SAVED WHAT: the saved file must be byte for byte the tool's save.
same() {
  if cmp "$work/expected.qcs" "$1"; then
    echo "  $2: the saved file equals the tool's save"
  else
    echo "packages: $2 saved a file that differs from the tool's save" >&2
    status=1
  fi
}

echo "Python wheel $(basename "$dist"/quorlc-"$version"-py3-none-manylinux_*_x86_64.whl):"
/usr/bin/python3 -m venv "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index "$dist"/quorlc-"$version"-py3-none-manylinux_*_x86_64.whl
(cd "$work" && "$work/venv/bin/python" "$root/.ci/packages/reroll.py" "$root/samples/harvester.qcs" python.qcs)
same "$work/python.qcs" Python
# The source package, which pip builds the library of.
bash .ci/python-sdist.sh || status=1

echo "NuGet package Quorlc.$version.nupkg, under Mono:"
app=$work/dotnet
mkdir -p "$app"
unzip -q "$dist/Quorlc.$version.nupkg" 'lib/*' 'runtimes/*' -d "$work/nupkg"
cp "$work"/nupkg/lib/net462/Quorlc.dll "$app/"
cp -r "$work/nupkg/runtimes" "$app/"
mcs -warnaserror -r:"$app/Quorlc.dll" -out:"$app/Reroll.exe" .ci/packages/Reroll.cs
(cd "$work" && mono "$app/Reroll.exe" "$root/samples/harvester.qcs" dotnet.qcs)
same "$work/dotnet.qcs" C#
bash .ci/dotnet-classic.sh || status=1

echo "npm package quorlc-$version.tgz:"
mkdir "$work/js"
echo '{"name": "fresh", "private": true, "type": "module"}' >"$work/js/package.json"
cp .ci/packages/reroll.mjs "$work/js/"
(cd "$work/js" && npm install --silent --no-audit --no-fund --offline "$dist/quorlc-$version.tgz" &&
  node reroll.mjs "$root/samples/harvester.qcs" ../js.qcs)
same "$work/js.qcs" JavaScript

debs=(libquorlc1 libquorlc-dev quorlc-script)
deb() { echo "$dist/${1}_${version}_amd64.deb"; }
# removed PACKAGES...: dpkg -r them, then none of the files they installed may
# be left, nor the library in the linker's cache.
removed() {
  dpkg -L "$@" | sort -u >"$work/deb-files"
  dpkg -r "$@" >/dev/null
  local left
  left=$(while read -r file; do [ -d "$file" ] || [ ! -e "$file" ] || echo "$file"; done <"$work/deb-files")
  if [ -n "$left" ] || ldconfig -p | grep -q libquorlc; then
    echo "packages: dpkg -r $* left $left" >&2
    status=1
  else
    echo "  dpkg -r $*: none of its $(wc -l <"$work/deb-files") paths left"
  fi
}
echo "Debian packages ${debs[*]}, each alone:"
trap 'dpkg -r "${debs[@]}" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
dpkg -i "$(deb quorlc-script)" >/dev/null
cp samples/harvester.qcs "$work/deb.qcs"
quorlc-script "$work/deb.qcs" --setaiharvesterid >/dev/null
same "$work/deb.qcs" "the installed quorlc-script"
echo "  man -w quorlc-script: $(man -w quorlc-script)"
man -P cat quorlc-script 2>/dev/null | grep -q quorlc-script || { echo "packages: man quorlc-script shows no page" >&2; status=1; }
removed quorlc-script
dpkg -i "$(deb libquorlc1)" >/dev/null
echo "  ldconfig -p: $(ldconfig -p | grep -o 'libquorlc.so.1 .*')"
removed libquorlc1
# Its dependency on the library is declared: dpkg leaves it unconfigured.
if dpkg -i "$(deb libquorlc-dev)" >/dev/null 2>&1; then
  echo "packages: libquorlc-dev installed without libquorlc1" >&2
  status=1
else
  echo "  dpkg -i libquorlc-dev alone: refused, $(dpkg-query -W -f '${db:Status-Abbrev}' libquorlc-dev)(not configured)"
fi
dpkg -r libquorlc-dev >/dev/null

echo "The three together:"
dpkg -i "$(deb libquorlc1)" "$(deb libquorlc-dev)" "$(deb quorlc-script)" >/dev/null
echo "  pkg-config --libs quorlc: $(pkg-config --libs quorlc)"
# shellcheck disable=SC2046 # pkg-config's flags are separate words
cc -Wall -Wextra -Werror -o "$work/reroll" .ci/packages/reroll.c $(pkg-config --cflags --libs quorlc)
(cd "$work" && ./reroll "$root/samples/harvester.qcs" c.qcs)
same "$work/c.qcs" "a C program built with pkg-config"
removed "${debs[@]}"
trap 'rm -rf "$work"' EXIT

bash .ci/old-linux.sh || status=1

echo "Windows DLLs of the wheels and of the NuGet package:"
for wheel in win_amd64 win32; do
  unzip -q "$dist/quorlc-$version-py3-none-$wheel.whl" quorlc/quorlc.dll -d "$work/$wheel"
done
dlls=("$work/win_amd64/quorlc/quorlc.dll" "$work/win32/quorlc/quorlc.dll"
  "$work/nupkg/runtimes/win-x64/native/quorlc.dll" "$work/nupkg/runtimes/win-x86/native/quorlc.dll")
bash .ci/windows-exports.sh x86_64-w64-mingw32-objdump "${dlls[0]}" | sed "s|^$work/|  |"
bash .ci/windows-exports.sh i686-w64-mingw32-objdump "${dlls[1]}" | sed "s|^$work/|  |"
bash .ci/windows-exports.sh x86_64-w64-mingw32-objdump "${dlls[2]}" | sed "s|^$work/|  |"
bash .ci/windows-exports.sh i686-w64-mingw32-objdump "${dlls[3]}" | sed "s|^$work/|  |"
x86_64-w64-mingw32-gcc-posix -Wall -Wextra -Werror -O2 -o "$work/load-dll.exe" .ci/packages/load-dll.c
export WINEPREFIX="$root/build/win64/wineprefix" WINEDEBUG=-all
unset DISPLAY
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"$wine" wineboot --init </dev/null >/dev/null 2>&1
# Wine's Z: is the root of the Linux file system.
windows_path() { echo "Z:${1//\//\\}"; }
# A fixed address layout, as .ci/windows.sh gives its Wine runs.
setarch "$(uname -m)" --addr-no-randomize "$wine" "$(windows_path "$work/load-dll.exe")" "$(windows_path "${dlls[0]}")" "$(windows_path "${dlls[2]}")" </dev/null |
  tr -d '\r' | sed "s|Z:.*\\\\tmp[^\\\\]*\\\\||" || status=1

[ "$status" = 0 ] && echo "Packages stage: ${SECONDS} s"
exit $status
