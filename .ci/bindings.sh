#!/usr/bin/env bash
# The packages for other languages, each against the shared library or the
# WebAssembly module and the tool of this checkout: Python (Debian's Python,
# installed offline into a venv), C# (Debian's Mono) and JavaScript (the web
# build's module); .ci/packages.sh tests the packages as users install them.
# Installs the Debian packages where they are missing, and checks the --json
# schema with python3-jsonschema, which the default test run skips without.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=()
command -v mcs >/dev/null || packages+=(mono-mcs)
command -v mono >/dev/null || packages+=(mono-runtime)
[ -f /usr/lib/mono/4.5/System.IO.Compression.dll ] || packages+=(libmono-system-io-compression4.0-cil)
[ -f /usr/lib/mono/4.5/System.Xml.Linq.dll ] || packages+=(libmono-system-xml-linq4.0-cil)
/usr/bin/python3 -c 'import venv, ensurepip' 2>/dev/null || packages+=(python3-venv)
/usr/bin/python3 -c 'import setuptools' 2>/dev/null || packages+=(python3-setuptools)
/usr/bin/python3 -c 'import wheel' 2>/dev/null || packages+=(python3-wheel)
/usr/bin/python3 -c 'import pytest' 2>/dev/null || packages+=(python3-pytest)
/usr/bin/python3 -c 'import jsonschema' 2>/dev/null || packages+=(python3-jsonschema)
command -v emcc >/dev/null || packages+=(emscripten)
[ -d /usr/share/nodejs/acorn ] || packages+=(node-acorn)
if [ ${#packages[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi

cmake --preset default >/dev/null
cmake --build --preset default --target quorlc-script quorlc_shared quorlc_seed_corpus >/dev/null
ctest --preset default -R '^json_option_' || exit 1
tool=$root/build/default/quorlc-script
library=$(readlink -f build/default/libquorlc.so.1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "Python:"
/usr/bin/python3 -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" install --quiet --no-index --no-build-isolation "$root/bindings/python"
(cd "$work" && QUORLC_LIBRARY=$library QUORLC_TOOL=$tool QUORLC_SOURCE_DIR=$root \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider "$root/bindings/python/tests")

echo "C#:"
mcs -target:library -warnaserror -doc:"$work/Quorlc.xml" -out:"$work/Quorlc.dll" bindings/dotnet/Quorlc/*.cs
bash bindings/dotnet/doc-check/check.sh "$work/Quorlc.dll" "$work/Quorlc.xml"
mcs -warnaserror -r:"$work/Quorlc.dll" -r:System.IO.Compression.dll -out:"$work/QuorlcTests.exe" bindings/dotnet/tests/QuorlcTests.cs
LD_LIBRARY_PATH=$(dirname "$library") mono "$work/QuorlcTests.exe" "$tool" "$root/samples" "$work/dotnet"

echo "JavaScript:"
cmake --preset web >/dev/null
cmake --build --preset web --target js_module >/dev/null
# The tests run from a copy with the web build's module beside index.js, and
# the CommonJS entry made from them, as the package has them; the checkout's
# src/ never holds either. .ci/packages.sh packs and installs the package.
cp -r bindings/js "$work/js"
cp build/web/js/quorlc-wasm.mjs "$work/js/src/"
(cd "$work/js" && npm ci --no-audit --no-fund --loglevel=error >/dev/null && node prepack.mjs)
(cd "$work/js" && QUORLC_TOOL=$tool QUORLC_SAMPLES=$root/samples node --test test/)
# The same in Debian 12's Node 18, the oldest Node the package takes.
bash .ci/js-node18.sh "$work/node18"
(cd "$work/js" && QUORLC_TOOL=$tool QUORLC_SAMPLES=$root/samples "$work/node18/node" --test test/)
# The rows of the file errors that need a user whom permissions stop skip as
# root; as root, the files' tests run again as nobody, with copies of the
# tool and the samples that nobody may read.
if [ "$(id -u)" = 0 ]; then
  mkdir "$work/as-nobody"
  cp "$tool" "$work/as-nobody/"
  cp -r samples "$work/as-nobody/samples"
  chmod -R a+rX "$work"
  (cd "$work/js" && runuser -u nobody -- env QUORLC_TOOL="$work/as-nobody/quorlc-script" \
    QUORLC_SAMPLES="$work/as-nobody/samples" node --test test/files.test.js)
fi
# saveFile under kill -9 and a full disk, with a large script of the benchmark's
# (its fixtures are written again only when their generator is newer).
cmake --build --preset default --target quorlc_make_fixtures >/dev/null
fixtures=build/default/fixtures
if [ ! -f "$fixtures/fixtures.tsv" ] || [ build/default/bench/quorlc_make_fixtures -nt "$fixtures/fixtures.tsv" ]; then
  rm -rf "$fixtures"
  build/default/bench/quorlc_make_fixtures "$fixtures" >/dev/null
fi
node .ci/js-save-faults.mjs "$work/js/src/index.js" "$fixtures/code-4m.script" samples/tank.qcs
echo "Bindings stage: ${SECONDS} s"
