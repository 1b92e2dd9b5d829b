#!/usr/bin/env bash
# The npm package's README example for the browser, built as a reader would
# from the packed tarball (dist/, packaging/build.sh) with each bundler's
# default settings, and run in headless Chromium: Vite 5.4.21 (the last that
# runs on Node 18) on Debian 12's Node 18, Vite 8, and esbuild (--bundle --platform=browser, a plain
# script). Each page gives samples/tank.qcs the role of the AI harvester and
# offers the result as a download, whose bytes must equal the tool's save.
# No bundle may reach for Node's modules. The bundlers come from pinned lock
# files (.ci/packages/vite5, .ci/packages/vite8, and the package's own for
# esbuild), installed with npm ci.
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
cp samples/tank.qcs "$expected"
build/default/quorlc-script "$expected" --setaiharvesterid >/dev/null

# The reader's project: the README's files and the package from the tarball.
app=$work/app
mkdir "$app"
echo '{"name": "app", "private": true, "type": "module"}' >"$app/package.json"
(cd "$app" && npm install --silent --no-audit --no-fund --offline "$tarball")
node .ci/packages/readme-example.mjs bindings/js/README.md "$app"

# run_page NAME FOLDER: the built page in Chromium, its download against the
# tool's save.
run_page() {
  if grep -rq 'node:' "$2"; then
    echo "js-bundlers: the $1 bundle reaches for Node's modules" >&2
    exit 1
  fi
  node .ci/packages/page-in-chromium.mjs "$2" samples/tank.qcs "$2.qcs"
  cmp "$expected" "$2.qcs"
  echo "  $1: $(du -k "$2" | tail -1 | cut -f1) KB, the page's download equals the tool's save"
}

# Vite 5 where its users are, on Debian 12's Node 18; Vite 8 needs Node 20.
bash .ci/js-node18.sh "$work/node18"
echo "The README's browser example:"
for vite in vite5 vite8; do
  [ $vite = vite5 ] && node=$work/node18/node || node=$(command -v node)
  mkdir "$work/$vite"
  cp .ci/packages/$vite/package.json .ci/packages/$vite/package-lock.json "$work/$vite/"
  (cd "$work/$vite" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  (cd "$app" && "$node" "$work/$vite/node_modules/vite/bin/vite.js" build --logLevel warn && mv dist "$work/$vite-page")
  run_page "$("$node" "$work/$vite/node_modules/vite/bin/vite.js" --version | cut -d' ' -f1) on Node $("$node" --version)" \
    "$work/$vite-page"
done

# esbuild as the README runs it; the page loads its plain script in place of
# the module.
command='npx esbuild main.js --bundle --platform=browser --outfile=main.bundle.js'
module='<script type="module" src="/main.js"></script>'
if ! grep -qxF "$command" bindings/js/README.md || ! grep -qxF "$module" "$app/index.html"; then
  echo "js-bundlers: the README no longer has the esbuild line or index.html's module line that this builds with" >&2
  exit 1
fi
mkdir "$work/esbuild" "$work/esbuild-page"
cp bindings/js/package.json bindings/js/package-lock.json "$work/esbuild/"
(cd "$work/esbuild" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
(cd "$app" && "$work/esbuild/node_modules/.bin/esbuild" main.js --bundle --platform=browser \
  --outfile="$work/esbuild-page/main.bundle.js" --log-level=warning)
sed "s|^$module\$|<script src=\"main.bundle.js\"></script>|" "$app/index.html" >"$work/esbuild-page/index.html"
run_page "esbuild/$("$work/esbuild/node_modules/.bin/esbuild" --version)" "$work/esbuild-page"

echo "JavaScript bundlers: ${SECONDS} s"
