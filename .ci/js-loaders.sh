#!/usr/bin/env bash
# The npm package in the loaders a tool author has besides Node's ES modules
# (which .ci/packages.sh tries), installed from dist/ (packaging/build.sh)
# into a fresh folder as its README says:
# - CommonJS in a Node that cannot require an ES module, as Node 18: a bare
#   require('quorlc'), then a re-role through it;
# - a page script bundled by esbuild with nothing but --bundle
#   --platform=browser, run in headless Chromium;
# - the types of each entry under tsc --strict: Node's import and require(),
#   and a bundler's browser build, which has no files.
# Each saved file must equal the tool's save. esbuild is the one of the
# package's lock file (bindings/js), TypeScript that of .ci/packages/types,
# each installed with npm ci.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if ! command -v chromium >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends chromium >/dev/null
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/default/CMakeCache.txt)
tarball=$root/dist/quorlc-$version.tgz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected=$work/expected.qcs
cp samples/harvester.qcs "$expected"
build/default/quorlc-script "$expected" --setaiharvesterid >/dev/null
# equals_tool SAVED HOW: stops the run, with cmp's line, unless the saved file
# is byte for byte the tool's save.
equals_tool() {
  cmp "$expected" "$1"
  echo "  $2: the saved file equals the tool's save"
}

# A folder with no "type", so that its .js files are CommonJS, as in most
# projects that still require().
app=$work/app
mkdir "$app"
echo '{"name": "app", "private": true}' >"$app/package.json"
(cd "$app" && npm install --silent --no-audit --no-fund --offline "$tarball")

echo "CommonJS, $(node --version) --no-experimental-require-module:"
cp .ci/packages/reroll.cjs "$app/"
(cd "$app" && node --no-experimental-require-module -e "require('quorlc')" &&
  echo "  require('quorlc'): loaded" &&
  node --no-experimental-require-module reroll.cjs "$root/samples/harvester.qcs" ../cjs.qcs)
equals_tool "$work/cjs.qcs" "require('quorlc')"

echo "A browser bundle by esbuild, in headless Chromium:"
mkdir "$work/esbuild"
cp bindings/js/package.json bindings/js/package-lock.json "$work/esbuild/"
(cd "$work/esbuild" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
cp .ci/packages/bundle-page.js "$app/page.js"
(cd "$app" && "$work/esbuild/node_modules/.bin/esbuild" page.js --bundle --platform=browser --outfile=bundle.js)
if grep -q 'node:' "$app/bundle.js"; then
  echo "js-loaders: the browser bundle reaches for Node's modules" >&2
  exit 1
fi
node .ci/packages/bundle-in-chromium.mjs "$app/bundle.js" samples/harvester.qcs "$work/bundle.qcs"
equals_tool "$work/bundle.qcs" "esbuild --bundle --platform=browser"

echo "The types, tsc --strict:"
mkdir "$work/tsc"
cp .ci/packages/types/package.json .ci/packages/types/package-lock.json "$work/tsc/"
(cd "$work/tsc" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
cp -r .ci/packages/types/node .ci/packages/types/browser "$app/"
for entry in node browser; do
  "$work/tsc/node_modules/.bin/tsc" -p "$app/$entry"
  echo "  $entry: no errors"
done

echo "JavaScript loaders: ${SECONDS} s"
