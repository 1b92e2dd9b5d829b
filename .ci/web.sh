#!/usr/bin/env bash
# The web stage of CI: installs Debian's emscripten and Chromium and the
# pinned npm packages where they are missing, builds the inspector page with
# the web preset (which keeps the library within what that compiler
# supports), runs the browser tests against the command line of the default
# build, and checks that the Linux package then carries the page.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcc >/dev/null || ! command -v chromium >/dev/null || [ ! -d /usr/share/nodejs/acorn ] \
  || ! command -v unzip >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends emscripten chromium node-acorn unzip >/dev/null
fi

# The page's pinned packages (esbuild bundles it, tsc checks it) before the
# build, whose own `npm ci` then has nothing to do.
(cd web && npm ci --no-audit --no-fund)
(cd web && npx --no-install tsc -p tsconfig.json && npx --no-install tsc -p tsconfig.worker.json)
(cd web && node --test tests/unit/)

cmake --preset web >/dev/null
cmake --build --preset web
# The tests' page with a small memory cap, under which a listing of a few MiB
# of code can only be shown a range at a time.
cmake --build --preset web --target inspector_page_64m

# The tests compare with the tool and use the bench's fixture generators.
cmake --build --preset default --target quorlc-script quorlc_make_fixtures quorlc_make_hostile
# tests/engines/ runs the page in Firefox ESR and WebKitGTK too, each under
# an X server the tests start (xdotool answers Firefox's folder dialogue).
if ! command -v firefox-esr >/dev/null || ! command -v WebKitWebDriver >/dev/null || ! command -v Xvfb >/dev/null \
  || ! command -v xdotool >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends firefox-esr webkit2gtk-driver xvfb xdotool >/dev/null
fi
(cd web && node --test --test-concurrency=1 tests/)

cmake --preset default >/dev/null
cmake --build --preset default --target package >/dev/null
tarball=$(ls build/default/quorlc-script-*-Linux.tar.gz)
if ! tar tzf "$tarball" | grep -q '/share/quorlc-script/quorlc-inspector\.html$'; then
  echo "missing from the package: share/quorlc-script/quorlc-inspector.html" >&2
  exit 1
fi
echo "Web stage: ${SECONDS} s; page $(stat -c %s build/web/quorlc-inspector.html) bytes"
