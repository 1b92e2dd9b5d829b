// Run by `npm pack` and `npm publish`, in the copy that packaging/npm.sh
// packs, never in this checkout. The package is useless without the
// WebAssembly module, which the web build makes and npm.sh puts into src/.
// From it and the ES modules this adds the CommonJS entry of `require`, for
// Node 18, where CommonJS cannot require an ES module: src/index.cjs,
// src/index.js bundled by esbuild (a devDependency, so `npm ci` first), and
// its types, src/index.d.cts, those of src/index.js.
import { copyFileSync, existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const at = (path) => fileURLToPath(new URL(path, import.meta.url));

if (!existsSync(at('./src/quorlc-wasm.mjs'))) {
  console.error('quorlc: src/quorlc-wasm.mjs is missing; pack with packaging/build.sh, which takes it from the web build (cmake --preset web && cmake --build --preset web --target js_module)');
  process.exit(1);
}
const { build } = await import('esbuild').catch(() => {
  console.error('quorlc: esbuild is missing; run npm ci in the folder packed first');
  process.exit(1);
});
await build({
  entryPoints: [at('./src/index.js')],
  outfile: at('./src/index.cjs'),
  bundle: true,
  platform: 'node',
  format: 'cjs',
  target: 'node18',
  banner: { js: '// The CommonJS entry of require(): src/index.js bundled by prepack.mjs when the package was packed.' },
  logLevel: 'warning',
});
copyFileSync(at('./src/index.d.ts'), at('./src/index.d.cts'));
