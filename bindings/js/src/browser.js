// The package in a browser, a worker or any other JavaScript without Node's
// modules: everything but the files of openFile and saveFile, which index.js
// adds in Node. Bundlers take this entry through the "browser" condition.
import createQuorlcModule from './quorlc-wasm.mjs';
import { loadOnce, Quorlc } from './core.js';

export { QuorlcError } from './core.js';

/** Loads the library once; every call gives the same instance. */
export const loadQuorlc = loadOnce(() => createQuorlcModule().then((module) => new Quorlc(module)));
