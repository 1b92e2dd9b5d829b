// @ts-check
// Saving with another role: over the file itself where the page holds it for
// writing, checked by reading it back; as a download otherwise. Either way
// the page then shows the file it saved, read anew.
import { stampOf } from './changes.js';
import { download, fileNow, inPlace, mayWriteAll } from './files.js';
import { refresh } from './loading.js';
import { current, fileRead, keepCopy, pushUndo, updateEntry } from './state.js';
import { digestOf } from './undo.js';
import { kChooseAgain, roleWords } from './words.js';
import { helper, lister, loader } from './workers.js';

/** @typedef {import('./state.js').Entry} Entry */
/** @typedef {import('./undo.js').Saved} Saved */

/**
 * Saves the entry with the role of `option`; the status line under Save
 * tells how it went. A save `alone` downloads its copy and is what Undo
 * puts back next; one of a step on several keeps its copy for the zip, and
 * the step is undone whole. A copy saved alone from a folder is kept for the
 * zip too. A save in place goes through saveInPlace.
 * @param {Entry} entry @param {string} option @param {boolean} [alone]
 * @returns {Promise<Saved | null>} the file's old bytes and the digest of those saved, or null when it was not
 */
export async function saveWithRole(entry, option, alone = true) {
  /** @type {Saved | null} */
  let saved = null;
  if (inPlace(entry)) {
    await saveInPlace([entry], option, alone, (_, done) => { saved = done; });
  } else {
    updateEntry(entry, { saving: true }, 'save');
    try {
      saved = await saveAsCopy(entry, option, alone);
    } finally {
      updateEntry(entry, { saving: false }, 'save');
    }
  }
  // A download alone is out of the page's hands once made; what the page
  // holds, the file or the copy for the zip, it can put back.
  if (saved && alone && (inPlace(entry) || current.copies.has(entry.path))) pushUndo([saved]);
  return saved;
}

/**
 * What Undo needs of a save.
 * @param {Entry} entry @param {Uint8Array} before @param {Uint8Array} bytes
 * @returns {Promise<Saved>}
 */
async function savedOf(entry, before, bytes) {
  return { key: entry.path, before, written: await digestOf(bytes) };
}

/**
 * The status line under Save, kept with the file.
 * @param {Entry} entry @param {string} text
 */
function tell(entry, text) {
  updateEntry(entry, { saveStatus: text }, 'save');
}

/** @param {string} option */
const words = (option) => roleWords(current.roles, option);

/**
 * The bytes the library saves for `file` with the role of `option`, or null
 * once the failure has been told; 'changed' when the file's bytes are no
 * longer those the page read (`digest`, when given).
 * @param {Entry} entry @param {File} file @param {string} option @param {string} [digest]
 * @returns {Promise<Uint8Array | 'changed' | null>}
 */
async function savedBytes(entry, file, option, digest = '') {
  /** @type {Uint8Array | 'changed' | null} */
  let saved = null;
  const reply = await loader.request({ kind: 'save', file, option, digest }, (message) => {
    if (message.kind === 'saved') saved = message.bytes;
    if (message.kind === 'changed') saved = 'changed';
    if (message.kind === 'refused') tell(entry, `error: ${entry.name}: not a complete compiled script; identity not changed`);
  });
  if (reply.kind === 'failed' && reply.gone) tell(entry, `${entry.path} was not saved. ${kChooseAgain}.`);
  else if (reply.kind === 'failed') tell(entry, `error: ${entry.name}: cannot save: ${reply.reason}`);
  return reply.kind === 'done' ? saved : null;
}

// Files a step on several hands a worker in one request: a script opened
// meanwhile waits for one batch at most.
const kGiveBatch = 32;
// The most a batch the listing's worker takes may hold.
const kListerBatchBytes = 8 * 1024 * 1024;
// A step of more files than this has helpers beside the two workers, each
// taking batches once its module has started, ended with the step.
const kHelpedFiles = 4 * kGiveBatch;
const kHelpers = 1;

/**
 * How a save in place that failed is told, by the worker's word for it.
 * @type {Record<string, (entry: Entry, reason: string) => string>}
 */
const kNotSaved = {
  gone: (entry) => `${entry.path} was not saved. ${kChooseAgain}.`,
  changed: (entry) => `${entry.path} changed since the page read it, so it was not saved. The page has read it again:`
    + ' pick its role again.',
  refused: (entry) => `error: ${entry.name}: not a complete compiled script; identity not changed`,
  unsaved: (entry, reason) => `error: ${entry.name}: cannot save: ${reason}`,
  unwritten: (entry, reason) => `${entry.path} was not saved: the browser could not write it (${reason}), and left it`
    + ' as it was.',
  unchecked: (entry) => `${entry.path} was written, but reading it back did not give the bytes the page saved:`
    + ' check it before the game loads it.',
};

/**
 * Saves the entries over their files with the role of `option`, the workers
 * reading, saving, writing and reading back a batch at a time, and only
 * where the bytes are those the page read (a change of the same size,
 * whatever its time says, is read again instead). `done` hears each entry
 * once its save has ended, with what Undo needs of it, or null when it was
 * not saved (its status line says why). A script saved `alone`, or the one
 * in view, is then read again whole; the others' rows show the head of the
 * bytes read back.
 * @param {Entry[]} entries @param {string} option @param {boolean} alone
 * @param {(entry: Entry, saved: Saved | null) => void} done
 */
export async function saveInPlace(entries, option, alone, done) {
  for (const entry of entries) updateEntry(entry, { saving: true }, 'save');
  /** @param {Entry} entry @param {Saved | null} saved */
  const ended = (entry, saved) => {
    updateEntry(entry, { saving: false }, 'save');
    done(entry, saved);
  };
  const allowed = await mayWriteAll(entries.map((entry) => /** @type {FileSystemFileHandle} */ (entry.handle)));
  /** @type {Entry[]} */
  const writable = [];
  entries.forEach((entry, at) => {
    if (allowed[at]) {
      writable.push(entry);
      return;
    }
    tell(entry, `${entry.path} was not saved: the browser did not allow the page to write it, so it is as it was.`);
    ended(entry, null);
  });
  const choice = current.choice;
  /** @param {import('./library.js').Library} library @param {Entry[]} batch */
  const giveBatch = async (library, batch) => {
    for (const entry of batch) tell(entry, `Saving ${entry.path} with ${words(option)} …`);
    /** @type {Promise<void>[]} */
    const shown = [];
    const answered = new Set();
    const items = batch.map((entry) => ({ handle: /** @type {FileSystemFileHandle} */ (entry.handle), digest: entry.digest }));
    const reply = await library.request({ kind: 'give', option, items }, (message) => {
      if (message.kind !== 'given') return;
      const entry = batch[message.index];
      answered.add(entry);
      shown.push(given(entry, option, message.result, alone).then((saved) => ended(entry, saved)));
    });
    await Promise.all(shown);
    for (const entry of batch.filter((one) => !answered.has(one))) {
      if (reply.kind === 'failed') tell(entry, reply.gone ? kNotSaved.gone(entry, '') : kNotSaved.unsaved(entry, reply.reason));
      ended(entry, null);
    }
  };
  // Saving is mostly the library's work, so both workers take batches: the
  // listing's waits for one batch at most, as the loader's requests do. The
  // listing's worker keeps what it grew to, so it takes only batches of
  // small files, as far as their heads tell. A new choice stops the batches
  // not yet begun.
  let next = 0;
  /** @param {import('./library.js').Library} library @param {number} most bytes of a batch */
  const take = async (library, most) => {
    while (next < writable.length && current.choice === choice) {
      const batch = writable.slice(next, next + kGiveBatch);
      if (batch.reduce((sum, entry) => sum + (entry.size >= 0 ? entry.size : Infinity), 0) > most) return;
      next += batch.length;
      await giveBatch(library, batch);
    }
  };
  const helpers = writable.length > kHelpedFiles ? Array.from({ length: kHelpers }, helper) : [];
  try {
    const both = Promise.all([take(loader, Infinity), take(lister, kListerBatchBytes)]);
    // A helper whose module has not started by the time the two are done
    // (or never starts) takes nothing.
    const helped = helpers.map(async (one) => {
      if (await Promise.race([one.started.then(() => true), both.then(() => false)])) await take(one, Infinity);
    });
    await Promise.all([both, ...helped]);
  } finally {
    for (const one of helpers) one.close();
  }
  for (const entry of writable.slice(next)) ended(entry, null);
}

/**
 * Shows how a worker's save of the entry went and tells it.
 * @param {Entry} entry @param {string} option @param {import('./messages.js').GiveResult} result @param {boolean} alone
 * @returns {Promise<Saved | null>}
 */
async function given(entry, option, result, alone) {
  if ('failure' in result) {
    tell(entry, kNotSaved[result.failure](entry, result.reason || ''));
    if (result.file) await refresh(entry, result.file);
    return null;
  }
  const { file, head } = result;
  if (alone || entry === current.selected || !head) await refresh(entry, file);
  else {
    if (current.folder.seen.has(entry.path)) current.folder.seen.set(entry.path, stampOf(file));
    const changes = { ...fileRead(entry.handle, file), head, state: 'read', reason: '', info: null, digest: '', chosen: '' };
    updateEntry(entry, /** @type {Partial<Entry>} */ (changes), 'reloaded');
  }
  tell(entry, `Saved ${entry.path} with ${words(option)}: written over the file where it is, and read back to check it.`);
  return { key: entry.path, before: result.before, written: result.written };
}

/**
 * A copy with the new role, from the file as it is now where the page can
 * read it anew: downloaded when saved alone, and kept for the zip when it
 * comes from a folder or from a step on several.
 * @param {Entry} entry @param {string} option @param {boolean} alone
 * @returns {Promise<Saved | null>}
 */
async function saveAsCopy(entry, option, alone) {
  const name = entry.name;
  let now;
  let before;
  try {
    now = entry.again || !entry.file ? await fileNow(entry) : entry.file;
    before = now && new Uint8Array(await now.arrayBuffer());
  } catch {
    now = null;
  }
  if (!now || !before) {
    tell(entry, `${entry.path} was not saved. ${kChooseAgain}.`);
    return null;
  }
  tell(entry, `Saving ${name} with ${words(option)} …`);
  const bytes = await savedBytes(entry, now, option);
  if (!bytes || bytes === 'changed') return null;
  const copy = /** @type {Uint8Array<ArrayBuffer>} */ (bytes);
  if (alone) download(copy, name, 'application/octet-stream');
  if (!alone || current.folder.total > 0) keepCopy(entry.path, copy);
  // From now on the page shows what it saved, not the original.
  updateEntry(entry, { handle: null, again: null }, 'quiet');
  await refresh(entry, new File([copy], name, { lastModified: Date.now() }));
  tell(entry, alone ? `Saved ${name} with ${words(option)}. The page now shows this new copy; the original ${name} is`
    + ' unchanged. Your browser put the new file where it keeps downloads (usually the Downloads folder):'
    + ` move it into the game's folder, replacing the old ${name}.`
    : `Saved ${name} with ${words(option)} as a copy for the zip; the original ${name} is unchanged.`);
  return savedOf(entry, before, copy);
}
