// @ts-check
// Choosing scripts and loading them: hands the files to the loader and
// puts what comes back into the state. Everything about the format is the
// library's, in the workers.
import {
  addEntries, current, isCurrent, listen, newEntry, select, startChoice, updateEntry, updateFolder,
} from './state.js';
import { kChooseAgain } from './words.js';
import { loader } from './workers.js';

/** @typedef {import('./state.js').Entry} Entry */
/** @typedef {import('./files.js').Source} Source */
/** @typedef {import('./messages.js').Reply} Reply */
/** @typedef {import('./messages.js').Last} Last */
/** @typedef {import('./messages.js').HeadResult} HeadResult */

// Files of a folder whose first bytes the loader reads in one request.
const kHeadBatch = 64;
// Files whose name says they are scripts: listed from a folder even when they
// do not load, with the reason.
const kScriptExtension = /\.qcs$/i;

/**
 * A new choice empties the page at once, and the work on the old one stops.
 * @param {Partial<import('./state.js').Folder>} from
 */
function newChoice(from) {
  loader.cancelAll();
  return startChoice(from);
}

/**
 * Files chosen one by one are few: each is listed and loaded whole, the
 * first shown.
 * @param {Source[]} sources
 */
export function chooseFiles(sources) {
  newChoice({});
  const entries = sources.map((found) => newEntry(found));
  addEntries(entries);
  if (entries.length > 0) select(entries[0]);
  for (const entry of entries) inspect(entry);
}

/**
 * A folder, as soon as it is chosen: the list empties, then fills as the
 * files under it are found and their first bytes read, a batch at a time.
 * It lists the files in which the library finds a script's header, and those
 * named as scripts; the others are only counted. The rest of a file is read
 * when it is opened.
 * @param {string} name
 * @param {(found: (count: number) => void) => Promise<Source[]>} find
 */
export async function chooseFolder(name, find) {
  const choice = newChoice({ name, reading: true });
  const sources = await find((found) => {
    if (isCurrent(choice)) updateFolder({ found });
  });
  if (!isCurrent(choice)) return;
  updateFolder({ total: sources.length });
  // Two batches at a time, so that the loader reads the next while the page
  // shows the last; a file opened meanwhile waits for one batch at most.
  /** @param {number} start */
  const readBatch = (start) => {
    const batch = sources.slice(start, start + kHeadBatch);
    /** @type {HeadResult[] | null} */
    let results = null;
    const reply = loader.request({ kind: 'heads', items: batch.map(({ file, handle }) => ({ file, handle })) },
      (message) => {
        if (message.kind === 'heads') results = message.results;
      });
    return reply.then((last) => ({ batch, reply: last, results }));
  };
  let next = readBatch(0);
  for (let start = 0; start < sources.length; start += kHeadBatch) {
    const { batch, reply, results } = await next;
    if (reply.kind === 'cancelled' || !isCurrent(choice)) return;
    if (start + kHeadBatch < sources.length) next = readBatch(start + kHeadBatch);
    /** @type {Entry[]} */
    const added = [];
    let others = 0;
    batch.forEach((found, index) => {
      /** @type {HeadResult} */
      const result = results ? results[index] : { reason: 'reason' in reply ? reply.reason : '' };
      const { file, head, reason, gone } = result;
      // A file that cannot be read is listed, to say so.
      if (!reason && head && head.state === 'not loaded' && !kScriptExtension.test(found.path)) {
        others += 1;
        return;
      }
      const entry = newEntry({ ...found, file: file || found.file });
      entry.head = head || null;
      entry.state = reason ? 'failed' : 'read';
      entry.reason = gone ? kChooseAgain : reason || '';
      added.push(entry);
    });
    updateFolder({ others: current.folder.others + others, read: current.folder.read + batch.length });
    addEntries(added);
  }
  updateFolder({ reading: false });
}

// An entry read only by its first bytes is loaded whole once it is chosen.
listen('selected', ({ previous }) => {
  const entry = current.selected;
  if (entry && entry !== previous && entry.state === 'read') inspect(entry);
});

/**
 * The load of the whole file, for its details.
 * @param {Entry} entry
 */
async function inspect(entry) {
  if (!entry.file) {
    try {
      updateEntry(entry, { file: await /** @type {FileSystemFileHandle} */ (entry.handle).getFile() }, 'quiet');
    } catch {
      settle(entry, { id: 0, kind: 'failed', reason: '', gone: true }, 'loaded');
      return;
    }
  }
  updateEntry(entry, { state: 'loading', info: null }, 'quiet');
  const reply = await loader.request({ kind: 'inspect', file: /** @type {File} */ (entry.file) }, (message) => {
    if (message.kind === 'progress') updateEntry(entry, { progress: message }, 'progress');
    else took(entry, message);
  });
  if (reply.kind === 'cancelled') return;
  settle(entry, reply, 'loaded');
}

/**
 * What a load said of the file: its details and the digest of the bytes read.
 * @param {Entry} entry @param {Reply} message
 */
function took(entry, message) {
  if (message.kind !== 'loaded') return;
  const { digest, id, kind, ...info } = message;
  updateEntry(entry, { info, digest: digest || '' }, 'quiet');
}

/**
 * @param {Entry} entry @param {Last} reply
 * @param {'loaded' | 'reloaded'} aspect
 */
function settle(entry, reply, aspect) {
  const failed = reply.kind === 'failed' ? reply : null;
  updateEntry(entry, {
    progress: null,
    state: failed ? 'failed' : 'done',
    reason: failed && failed.gone ? kChooseAgain : (failed && failed.reason) || '',
  }, aspect);
}

/**
 * Reads the file again from `file` (what is on disk now) and shows it as it
 * is, without clearing the view in the meantime: after a save, and when the
 * file changed behind the page's back.
 * @param {Entry} entry @param {File} file
 */
export async function refresh(entry, file) {
  updateEntry(entry, { file, chosen: '' }, 'quiet');
  /** @type {Reply | null} */
  let info = null;
  const reply = await loader.request({ kind: 'inspect', file }, (message) => {
    if (message.kind === 'loaded') info = message;
  });
  if (reply.kind === 'cancelled') return;
  updateEntry(entry, { info: null }, 'quiet');
  if (info) took(entry, info);
  settle(entry, reply, 'reloaded');
}
