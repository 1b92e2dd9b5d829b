// Run by `npm pack` and `npm publish`: the package is useless without the
// WebAssembly module, which the web build makes and packaging/build.sh puts
// into src/ of the copy it packs, never into this checkout.
import { existsSync } from 'node:fs';

if (!existsSync(new URL('./src/quorlc-wasm.mjs', import.meta.url))) {
  console.error('quorlc: src/quorlc-wasm.mjs is missing; pack with packaging/build.sh, which takes it from the web build (cmake --preset web && cmake --build --preset web --target js_module)');
  process.exit(1);
}
