#!/usr/bin/env bash
# quorlc-<version>.tgz: bindings/js with the web build's WebAssembly module
# added as src/quorlc-wasm.mjs, packed from a copy so that the checkout's
# src/ never holds it. Packing also makes the CommonJS entry (prepack.mjs),
# with the esbuild of the package's lock file. Called by packaging/build.sh,
# which sets root, dist, version and stage.
set -euo pipefail
copy=$stage/npm
mkdir -p "$copy"
cp -r "$root"/bindings/js/{package.json,package-lock.json,prepack.mjs,README.md,src,test} "$copy/"
cp "$root/LICENSE" "$copy/"
cp "$root/build/web/js/quorlc-wasm.mjs" "$copy/src/"
(cd "$copy" && npm ci --no-audit --no-fund --loglevel=error >/dev/null && npm pack --silent --pack-destination "$dist" >/dev/null)
