#!/usr/bin/env bash
# The Python source package as a user without a wheel installs it: offline
# into a fresh venv of Debian's Python (setuptools and wheel from Debian),
# with no quorlc library installed, no QUORLC_LIBRARY and no LD_LIBRARY_PATH.
# pip builds the library with CMake into the package, which must then load it
# from there and re-role a sample byte for byte as the tool does; it must
# build through PEP 517 (pyproject.toml), with no warning of a legacy path.
# Then the metadata of the source package and of the wheels: twine check
# (offline), the MIT license and its LICENSE file, the CHANGELOG,
# classifiers, and a description that links nowhere outside itself.
# Run after packaging/build.sh (.ci/packages.sh calls it so).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=()
/usr/bin/python3 -c 'import venv, ensurepip' 2>/dev/null || packages+=(python3-venv)
/usr/bin/python3 -c 'import setuptools' 2>/dev/null || packages+=(python3-setuptools)
/usr/bin/python3 -c 'import wheel' 2>/dev/null || packages+=(python3-wheel)
command -v twine >/dev/null || packages+=(twine)
command -v cmake >/dev/null || packages+=(cmake)
command -v c++ >/dev/null || packages+=(g++)
[ -f /usr/include/zlib.h ] || packages+=(zlib1g-dev)
if [ ${#packages[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/default/CMakeCache.txt)
sdist=$root/dist/quorlc-$version.tar.gz
if [ ! -f "$sdist" ]; then
  echo "python-sdist: no $sdist; make it with packaging/build.sh" >&2
  exit 1
fi
unset LD_LIBRARY_PATH QUORLC_LIBRARY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "python-sdist: $1" >&2
  status=1
}

echo "Python source package $(basename "$sdist"), $(stat -c %s "$sdist") bytes:"
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
started=$SECONDS
# No cache: pip would keep the wheel it built under the package's path and
# install that next time instead of building again.
CMAKE_BUILD_PARALLEL_LEVEL=2 "$work/venv/bin/pip" install --no-index --no-build-isolation --no-cache-dir --root-user-action=ignore "$sdist" \
  >"$work/pip.log" 2>&1 || { cat "$work/pip.log" >&2; exit 1; }
sed "s|^|  |" "$work/pip.log"
echo "  pip install --no-index --no-build-isolation: built and installed in $((SECONDS - started)) s"
grep -q 'Building wheel for quorlc (pyproject.toml)' "$work/pip.log" || fail "pip did not build through pyproject.toml"
if grep -Ei 'deprecat|legacy|setup\.py install|warning' "$work/pip.log"; then
  fail "pip warned as above while building the source package"
fi
cp samples/harvester.qcs "$work/expected.qcs"
build/default/quorlc-script "$work/expected.qcs" --setaiharvesterid >/dev/null
loaded=$(cd "$work" && "$work/venv/bin/python" "$root/.ci/packages/reroll.py" "$root/samples/harvester.qcs" sdist.qcs)
echo "${loaded//$work\//}"
# The library it loaded must be the one it built, inside the package.
[[ $loaded == *"library: $work/venv/lib/"*/site-packages/quorlc/libquorlc.so.1 ]] ||
  fail "the package did not load the library it built"
if cmp "$work/expected.qcs" "$work/sdist.qcs"; then
  echo "  the saved file equals the tool's save"
else
  fail "the package built from source saved a file that differs from the tool's save"
fi

echo "Metadata:"
wheels=("$root"/dist/quorlc-"$version"-py3-none-*.whl)
twine --no-color check --strict "$sdist" "${wheels[@]}" | sed "s|$root/dist/|  |"
mkdir "$work/unpacked"
tar -xzf "$sdist" -C "$work/unpacked"
# metadata WHAT FILE: the fields that every package must carry.
metadata() {
  grep -qx 'License: MIT' "$2" || fail "$1 does not say License: MIT"
  grep -qx 'Classifier: License :: OSI Approved :: MIT License' "$2" || fail "$1 has no license classifier"
  grep -q '^Classifier: Programming Language :: Python :: 3' "$2" || fail "$1 has no Python classifier"
  # A relative link in the description dies on an index page.
  if grep -Eo '\]\([^)#h][^)]*\)' "$2"; then fail "$1's description has the relative links above"; fi
}
metadata "$(basename "$sdist")" "$work/unpacked/quorlc-$version/PKG-INFO"
cmp -s LICENSE "$work/unpacked/quorlc-$version/LICENSE" || fail "$(basename "$sdist") does not carry the LICENSE"
cmp -s CHANGELOG.md "$work/unpacked/quorlc-$version/CHANGELOG.md" || fail "$(basename "$sdist") does not carry the CHANGELOG"
grep -q '^build-backend = "setuptools.build_meta"$' "$work/unpacked/quorlc-$version/pyproject.toml" ||
  fail "$(basename "$sdist") has no pyproject.toml naming setuptools' backend"
for wheel in "${wheels[@]}"; do
  info=quorlc-$version.dist-info
  unzip -p "$wheel" "$info/METADATA" >"$work/METADATA"
  metadata "$(basename "$wheel")" "$work/METADATA"
  unzip -p "$wheel" "$info/LICENSE" | cmp -s LICENSE - || fail "$(basename "$wheel") does not carry the LICENSE"
  unzip -p "$wheel" quorlc/CHANGELOG.md | cmp -s CHANGELOG.md - || fail "$(basename "$wheel") does not carry the CHANGELOG"
done
cmp -s CHANGELOG.md "$(echo "$work"/venv/lib/python3*/site-packages/quorlc/CHANGELOG.md)" ||
  fail "the package built from source does not carry the CHANGELOG"
[ "$status" = 0 ] && echo "  License: MIT, its LICENSE, the CHANGELOG, classifiers and a self-contained description in each of ${#wheels[@]} wheels and the source package"
[ "$status" = 0 ] && echo "Python source package stage: ${SECONDS} s"
exit $status
