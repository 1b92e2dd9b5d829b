// The package in Node: everything of browser.js, and scripts read from and
// saved to files (openFile, saveFile). The CommonJS entry, index.cjs, is this
// module bundled when the package is packed.
import createQuorlcModule from './quorlc-wasm.mjs';
import {
  causeWords, ERROR_ARGUMENT, ERROR_REFUSED, ERROR_SAVE, loadOnce, oneLine, Quorlc, QuorlcError, Script, whole,
} from './core.js';
import { CAUSE, readScriptFile, replaceFileContent } from './node_files.js';

export { QuorlcError };

// The causes whose text is the whole reason a file could not be read; the
// library says "cannot be read: " before the others' ("permission denied").
const READ_REASONS = new Set([CAUSE.NO_SUCH_FILE, CAUSE.IS_FOLDER, CAUSE.NOT_A_REGULAR_FILE]);

// The QuorlcError of a file's failure (node_files.js) at `path`, worded as
// the library words it: `sentence` makes the message from the reason.
async function fileError(path, failure, status, sentence) {
  const words = (await loadQuorlc())[causeWords](failure.cause);
  const reason = failure.cause === CAUSE.SYSTEM ? failure.systemText : words.text;
  return new QuorlcError(oneLine(sentence(reason)), status, { code: words.code, path, syscall: failure.syscall });
}

class NodeScript extends Script {
  async saveFile(path, options) {
    const target = whole(path, 'path');
    if (target === '') throw new QuorlcError('path is empty', ERROR_ARGUMENT, { code: 'QUORLC_ARGUMENT' });
    const failure = replaceFileContent(target, this.toBytes(options));
    if (failure) throw await fileError(target, failure, ERROR_SAVE, (reason) => `${target}: cannot save: ${reason}`);
  }
}

class NodeQuorlc extends Quorlc {
  async openFile(path) {
    const file = whole(path, 'path');
    const read = await readScriptFile(file);
    if (read.failure) {
      const { cause } = read.failure;
      const sentence = (reason) => `${file}: ${READ_REASONS.has(cause) ? reason : `cannot be read: ${reason}`}`;
      throw await fileError(file, read.failure, ERROR_REFUSED, sentence);
    }
    return this.open(file, read.bytes);
  }
}

/** Loads the library once; every call gives the same instance. */
export const loadQuorlc = loadOnce(() => createQuorlcModule().then((module) => new NodeQuorlc(module, NodeScript)));
