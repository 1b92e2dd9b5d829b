// The WebAssembly module that the build puts before the worker's code: the
// library's C interface, its exports named with a leading underscore.
interface QuorlcModule {
  HEAPU8: Uint8Array<ArrayBuffer>;
  HEAPU32: Uint32Array<ArrayBuffer>;
  UTF8ToString(pointer: number): string;
  [name: `_${string}`]: (...args: number[]) => number;
}

declare function createQuorlcModule(): { ready: Promise<QuorlcModule> };
