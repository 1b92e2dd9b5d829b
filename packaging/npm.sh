#!/usr/bin/env bash
# quorlc-<version>.tgz: bindings/js with the web build's WebAssembly module
# added as src/quorlc-wasm.mjs and the project's CHANGELOG.md, packed from a
# copy so that the checkout's src/ never holds them. Packing also makes the
# CommonJS entry (prepack.mjs), with the esbuild of the package's lock file.
# The tarball holds only what runs and what a user reads: npm pack --dry-run
# must list the entries and nothing but src/'s modules and types and the
# four files at the top (no tests). Called by packaging/build.sh, which sets
# root, dist, version and stage.
set -euo pipefail
copy=$stage/npm
mkdir -p "$copy"
if [ ! -f "$root/CHANGELOG.md" ]; then
  echo "packaging: $root/CHANGELOG.md is missing; the npm package ships it" >&2
  exit 1
fi
cp -r "$root"/bindings/js/{package.json,package-lock.json,prepack.mjs,README.md,src} "$copy/"
cp "$root/LICENSE" "$root/CHANGELOG.md" "$copy/"
cp "$root/build/web/js/quorlc-wasm.mjs" "$copy/src/"
(cd "$copy" && npm ci --no-audit --no-fund --loglevel=error >/dev/null && node prepack.mjs)
(cd "$copy" && npm pack --dry-run --json --ignore-scripts 2>/dev/null) | node -e '
const listed = JSON.parse(require("fs").readFileSync(0, "utf8"))[0].files.map((file) => file.path);
const needed = ["package.json", "README.md", "LICENSE", "CHANGELOG.md", "src/index.js", "src/index.cjs",
  "src/index.d.ts", "src/index.d.cts", "src/browser.js", "src/browser.d.ts", "src/quorlc-wasm.mjs"];
const stray = listed.filter((path) => !needed.includes(path) && !/^src\/[\w-]+\.js$/.test(path));
const missing = needed.filter((path) => !listed.includes(path));
if (stray.length || missing.length) {
  console.error(`packaging: the npm tarball would hold ${stray.join(", ") || "nothing stray"}` +
    ` and lack ${missing.join(", ") || "nothing"}`);
  process.exit(1);
}'
(cd "$copy" && npm pack --silent --ignore-scripts --pack-destination "$dist" >/dev/null)
