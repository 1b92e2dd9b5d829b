// @ts-check
// Saving with another role: over the file itself where the page holds it for
// writing, checked by reading it back; as a download otherwise. Either way
// the page then shows the file it saved, read anew.
import { download, inPlace, mayWrite, sameBytes, writeOver } from './files.js';
import { refresh } from './loading.js';
import { current, updateEntry } from './state.js';
import { kChooseAgain, roleWords } from './words.js';
import { loader } from './workers.js';

/** @typedef {import('./state.js').Entry} Entry */

/**
 * Saves the entry with the role of `option`; the status line under Save
 * tells how it went.
 * @param {Entry} entry @param {string} option
 */
export async function saveWithRole(entry, option) {
  updateEntry(entry, { saving: true }, 'save');
  try {
    if (inPlace(entry)) await saveInPlace(entry, option);
    else await saveAsDownload(entry, option);
  } finally {
    updateEntry(entry, { saving: false }, 'save');
  }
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
 * @param {Entry} entry @param {string} option
 */
async function saveInPlace(entry, option) {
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
    return;
  }
  let now;
  try {
    now = await handle.getFile();
  } catch {
    tell(entry, `${name} was not saved. ${kChooseAgain}.`);
    return;
  }
  tell(entry, `Saving ${name} with ${words(option)} …`);
  const bytes = await savedBytes(entry, now, option, entry.digest);
  if (bytes === 'changed') {
    tell(entry, `${name} changed since the page read it, so it was not saved. The page has read it again: pick its role again.`);
    await refresh(entry, now);
    return;
  }
  if (!bytes) return;
  try {
    await writeOver(handle, bytes);
  } catch (error) {
    tell(entry, `${name} was not saved: the browser could not write it (${/** @type {Error} */ (error).message}), and left it as it was.`);
    return;
  }
  let written;
  try {
    written = await handle.getFile();
    if (!sameBytes(new Uint8Array(await written.arrayBuffer()), bytes)) throw new Error('other bytes');
  } catch {
    tell(entry, `${name} was written, but reading it back did not give the bytes the page saved:`
      + ' check it before the game loads it.');
    if (written) await refresh(entry, written);
    return;
  }
  await refresh(entry, written);
  tell(entry, `Saved ${name} with ${words(option)}: written over the file where it is, and read back to check it.`);
}

/** @param {Entry} entry @param {string} option */
async function saveAsDownload(entry, option) {
  const name = entry.name;
  tell(entry, `Saving ${name} with ${words(option)} …`);
  const bytes = await savedBytes(entry, /** @type {File} */ (entry.file), option);
  if (!bytes || bytes === 'changed') return;
  const copy = /** @type {Uint8Array<ArrayBuffer>} */ (bytes);
  download(copy, name, 'application/octet-stream');
  // From now on the page shows what it downloaded, not the original.
  updateEntry(entry, { handle: null }, 'quiet');
  await refresh(entry, new File([copy], name, { lastModified: Date.now() }));
  tell(entry, `Saved ${name} with ${words(option)}. The page now shows this new copy; the original ${name} is unchanged.`
    + ' Your browser put the new file where it keeps downloads (usually the Downloads folder):'
    + ` move it into the game's folder, replacing the old ${name}.`);
}
