#!/usr/bin/env bash
# The npm package in the loaders a tool author has besides Node's ES modules
# (which .ci/packages.sh tries), installed from dist/ (packaging/build.sh)
# into a fresh folder as its README says:
# - CommonJS in a Node that cannot require an ES module: a bare
#   require('quorlc'), then a re-role through it, with Node 20's
#   --no-experimental-require-module and in Debian 12's Node 18;
# - an ES module import, in Debian 12's Node 18;
# - the types of each entry under tsc --strict: Node's import and require(),
#   and a bundler's browser build, which has no files;
# - the README's browser example under Vite 5, Vite 8 and esbuild, run in
#   headless Chromium (.ci/js-bundlers.sh).
# Each saved file must equal the tool's save. TypeScript is that of the lock
# file in .ci/packages/types, installed with npm ci.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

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
cp .ci/packages/reroll.cjs .ci/packages/reroll.mjs "$app/"
(cd "$app" && node --no-experimental-require-module -e "require('quorlc')" &&
  echo "  require('quorlc'): loaded" &&
  node --no-experimental-require-module reroll.cjs "$root/samples/harvester.qcs" ../cjs.qcs)
equals_tool "$work/cjs.qcs" "require('quorlc')"

bash .ci/js-node18.sh "$work/node18"
echo "Debian 12's Node $("$work/node18/node" --version):"
(cd "$app" && "$work/node18/node" reroll.cjs "$root/samples/harvester.qcs" ../cjs18.qcs)
equals_tool "$work/cjs18.qcs" "require('quorlc')"
(cd "$app" && "$work/node18/node" reroll.mjs "$root/samples/harvester.qcs" ../esm18.qcs)
equals_tool "$work/esm18.qcs" "import from an .mjs"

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
bash .ci/js-bundlers.sh
