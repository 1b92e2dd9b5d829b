// @ts-check
// Choosing scripts and loading them: hands the files to the loader and
// puts what comes back into the state. Everything about the format is the
// library's, in the workers.
import { sameStamp, stampOf } from './changes.js';
import { fileNow } from './files.js';
import {
  addEntries, current, fileRead, isCurrent, listen, newEntry, removeEntries, select, startChoice, updateEntry, updateFolder,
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
 * `lasting` when `find` reads the folder anew, so that it can be read again.
 * @param {string} name
 * @param {(found: (count: number) => void) => Promise<Source[]>} find
 * @param {boolean} lasting
 */
export async function chooseFolder(name, find, lasting) {
  const choice = newChoice({ name, reading: true, find: lasting ? find : null });
  const sources = await find((found) => {
    if (isCurrent(choice)) updateFolder({ found });
  });
  if (!isCurrent(choice)) return;
  updateFolder({ total: sources.length });
  await readHeads(sources, choice);
  if (isCurrent(choice)) updateFolder({ reading: false });
}

/**
 * Reads the first bytes of each file and lists those in which the library
 * finds a script's header, and those named as scripts; the others are only
 * counted. A file listed already gets its row again, as it is now. The rest
 * of a file is read when it is opened.
 * @param {Source[]} sources
 * @param {number} choice
 */
export async function readHeads(sources, choice) {
  const listed = new Map(current.entries.map((entry) => [entry.path, entry]));
  // A folder's heads repeat a few roles and identities, each a new copy from
  // the loader: the entries share one string of each.
  /** @type {Map<string, string>} */
  const strings = new Map();
  /** @param {string} text */
  const shared = (text) => strings.get(text) ?? (strings.set(text, text), text);
  /** @param {import('./messages.js').Head} head */
  const sharedHead = (head) => ({ ...head, failure: shared(head.failure), role: shared(head.role), idText: shared(head.idText) });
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
    /** @type {Entry[]} */
    const dropped = [];
    let others = 0;
    batch.forEach((found, index) => {
      /** @type {HeadResult} */
      const result = results ? results[index] : { reason: 'reason' in reply ? reply.reason : '' };
      const { head, reason, gone } = result;
      const stamp = result.stamp || (found.file && stampOf(found.file));
      current.folder.seen.set(found.path, stamp);
      const before = listed.get(found.path);
      // A file that cannot be read is listed, to say so.
      if (!reason && head && head.state === 'not loaded' && !kScriptExtension.test(found.path)) {
        others += 1;
        if (before) dropped.push(before);
        return;
      }
      const changes = {
        ...fileRead(found.handle, found.file, stamp), head: head ? sharedHead(head) : null,
        state: /** @type {Entry['state']} */ (reason ? 'failed' : 'read'),
        reason: gone ? kChooseAgain : reason || '', info: null, digest: '',
      };
      if (before) updateEntry(before, changes, 'reloaded');
      else added.push(Object.assign(newEntry(found), changes));
    });
    removeEntries(dropped);
    // Only a first reading counts towards the progress line.
    const read = current.folder.read + (current.folder.reading ? batch.length : 0);
    updateFolder({ others: current.folder.others + others, read });
    addEntries(added);
  }
}

// An entry read only by its first bytes is loaded whole once it is chosen;
// one loaded before is loaded again if the file changed on disk since.
listen('selected', ({ previous }) => {
  const entry = current.selected;
  if (!entry || entry === previous) return;
  if (entry.state === 'read') inspect(entry);
  else if (entry.state !== 'loading' && (entry.handle || entry.again)) reloadIfChanged(entry);
});

/** @param {Entry} entry */
async function reloadIfChanged(entry) {
  let file;
  try {
    file = await fileNow(entry);
  } catch {
    file = null;
  }
  if (!file) {
    settle(entry, { id: 0, kind: 'failed', reason: '', gone: true }, 'reloaded');
    return;
  }
  if (!sameStamp(stampOf(file), entry) || entry.state === 'failed') {
    if (current.folder.seen.has(entry.path)) current.folder.seen.set(entry.path, stampOf(file));
    await refresh(entry, file);
  }
}

/**
 * The load of the whole file, for its details.
 * @param {Entry} entry
 */
async function inspect(entry) {
  // The file as it is on disk now: one changed, replaced or re-roled since
  // the list was read opens as it is, and its row follows.
  let file = entry.file;
  if (entry.handle || entry.again || !file) {
    try {
      file = await fileNow(entry);
      if (!file) throw new Error('no file');
      updateEntry(entry, fileRead(null, file), 'quiet');
      if (current.folder.seen.has(entry.path)) current.folder.seen.set(entry.path, stampOf(file));
    } catch {
      settle(entry, { id: 0, kind: 'failed', reason: '', gone: true }, 'loaded');
      return;
    }
  }
  updateEntry(entry, { state: 'loading', info: null }, 'quiet');
  const reply = await loader.request({ kind: 'inspect', file }, (message) => {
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
  updateEntry(entry, { ...fileRead(null, file), chosen: '' }, 'quiet');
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
