// The package in Node: everything of browser.js, and scripts read from and
// saved to files (openFile, saveFile). The CommonJS entry, index.cjs, is this
// module bundled when the package is packed.
import createQuorlcModule from './quorlc-wasm.mjs';
import { ERROR_ARGUMENT, ERROR_SAVE, loadOnce, oneLine, openRead, Quorlc, QuorlcError, Script, whole } from './core.js';
import { readScriptFile, replaceFileContent } from './node_files.js';

export { QuorlcError };

class NodeScript extends Script {
  async saveFile(path, options) {
    const target = whole(path, 'path');
    if (target === '') throw new QuorlcError('path is empty', ERROR_ARGUMENT);
    const failure = replaceFileContent(target, this.toBytes(options));
    if (failure) throw new QuorlcError(oneLine(`${target}: cannot save: ${failure}`), ERROR_SAVE);
  }
}

class NodeQuorlc extends Quorlc {
  async openFile(path) {
    const file = whole(path, 'path');
    const read = await readScriptFile(file);
    return this[openRead](file, read.bytes ?? new Uint8Array(0), read.failure ?? null);
  }
}

/** Loads the library once; every call gives the same instance. */
export const loadQuorlc = loadOnce(() => createQuorlcModule().then((module) => new NodeQuorlc(module, NodeScript)));
