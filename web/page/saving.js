// @ts-check
// Saving with another role: over the file itself where the page holds it for
// writing, checked by reading it back; as a download otherwise. Either way
// the page then shows the file it saved, read anew.
import { download, fileNow, inPlace, mayWrite, sameBytes, writeOver } from './files.js';
import { refresh } from './loading.js';
import { current, keepCopy, pushUndo, updateEntry } from './state.js';
import { digestOf } from './undo.js';
import { kChooseAgain, roleWords } from './words.js';
import { loader } from './workers.js';

/** @typedef {import('./state.js').Entry} Entry */
/** @typedef {import('./undo.js').Saved} Saved */

/**
 * Saves the entry with the role of `option`; the status line under Save
 * tells how it went. A save `alone` downloads its copy and is what Undo
 * puts back next; one of a step on several keeps its copy for the zip, and
 * the step is undone whole. A copy saved alone from a folder is kept for the
 * zip too.
 * @param {Entry} entry @param {string} option @param {boolean} [alone]
 * @returns {Promise<Saved | null>} the file's old bytes and the digest of those saved, or null when it was not
 */
export async function saveWithRole(entry, option, alone = true) {
  updateEntry(entry, { saving: true }, 'save');
  try {
    const overFile = inPlace(entry);
    const saved = overFile ? await saveInPlace(entry, option, alone) : await saveAsCopy(entry, option, alone);
    // A download alone is out of the page's hands once made; what the page
    // holds, the file or the copy for the zip, it can put back.
    if (saved && alone && (overFile || current.copies.has(entry.path))) pushUndo([saved]);
    return saved;
  } finally {
    updateEntry(entry, { saving: false }, 'save');
  }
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

/**
 * Saves from the file as it is on disk now, and only when its bytes are
 * those the page read: a change of the same size, whatever its time says,
 * is read again instead.
 * @param {Entry} entry @param {string} option @param {boolean} alone
 * @returns {Promise<Saved | null>}
 */
async function saveInPlace(entry, option, alone) {
  const name = entry.path;
  const handle = /** @type {FileSystemFileHandle} */ (entry.handle);
  let allowed;
  try {
    allowed = await mayWrite(handle);
  } catch {
    allowed = false;
  }
  if (!allowed) {
    tell(entry, `${name} was not saved: the browser did not allow the page to write it, so it is as it was.`);
    return null;
  }
  let now;
  try {
    now = await handle.getFile();
  } catch {
    tell(entry, `${name} was not saved. ${kChooseAgain}.`);
    return null;
  }
  tell(entry, `Saving ${name} with ${words(option)} …`);
  const bytes = await savedBytes(entry, now, option, entry.digest);
  if (bytes === 'changed') {
    tell(entry, `${name} changed since the page read it, so it was not saved. The page has read it again: pick its role again.`);
    await refresh(entry, now);
    return null;
  }
  if (!bytes) return null;
  // Read before the write, which leaves `now` unreadable.
  const before = new Uint8Array(await now.arrayBuffer());
  try {
    await writeOver(handle, bytes);
  } catch (error) {
    tell(entry, `${name} was not saved: the browser could not write it (${/** @type {Error} */ (error).message}), and left it as it was.`);
    return null;
  }
  let written;
  try {
    written = await handle.getFile();
    if (!sameBytes(new Uint8Array(await written.arrayBuffer()), bytes)) throw new Error('other bytes');
  } catch {
    tell(entry, `${name} was written, but reading it back did not give the bytes the page saved:`
      + ' check it before the game loads it.');
    if (written) await refresh(entry, written);
    return null;
  }
  // A step on several reads the rows of what it saved again at its end, a
  // batch at a time; the script in view is read again whole at once.
  if (alone || entry === current.selected) await refresh(entry, written);
  else updateEntry(entry, { file: written, chosen: '' }, 'quiet');
  tell(entry, `Saved ${name} with ${words(option)}: written over the file where it is, and read back to check it.`);
  return savedOf(entry, before, bytes);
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
    now = entry.again ? await fileNow(entry) : entry.file;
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
