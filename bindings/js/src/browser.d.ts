// The browser entry (browser.js): the package as in Node but for the files
// of openFile and saveFile.
import type * as InNode from './index.js';

export { QuorlcError } from './index.js';
export type {
  Command, FunctionRef, KnownId, LoadFailureCode, LoadState, QuorlcErrorCode, QuorlcFileErrorCode, QuorlcOwnErrorCode,
  SaveOptions,
} from './index.js';

/** One compiled script. Call close() when done with it. */
export interface Script extends Omit<InNode.Script, 'saveFile'> {}

/** The loaded library. */
export interface Quorlc extends Omit<InNode.Quorlc, 'open' | 'openFile'> {
  /** Loads a script from its file's bytes, recorded under `path`. */
  open(path: string, bytes: Uint8Array | ArrayBuffer): Script;
}

/** Loads the library once; every call gives the same instance. */
export function loadQuorlc(): Promise<Quorlc>;
