// @ts-check
// Undo for the scripts the page saved: each save keeps the file's old bytes
// for the session, and the SHA-256 of what the page wrote. Undo puts the old
// bytes back only over a file that still holds what the page wrote; one
// that changed again in between is left as it is, and said so.

/**
 * One script the page saved: `key` finds it again (its path in the list),
 * `before` its bytes before the save, `written` the SHA-256 (hex) of those
 * the page wrote.
 * @typedef {{ key: string, before: Uint8Array, written: string }} Saved
 */

/**
 * Where the saved scripts are: in place, the files on disk; as copies, the
 * page's own copies and the zip. `read` gives the bytes there now, `write`
 * puts bytes there (throwing with the reason when it cannot).
 * @typedef {{ read: (key: string) => Promise<Uint8Array>, write: (key: string, bytes: Uint8Array) => Promise<void> }} Place
 */

/** @typedef {{ key: string, why: string }} Refusal */

/**
 * @param {Uint8Array} bytes
 * @returns {Promise<string>}
 */
export async function digestOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', /** @type {Uint8Array<ArrayBuffer>} */ (bytes)));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

/**
 * @param {Uint8Array} a
 * @param {Uint8Array} b
 */
function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, i) => byte === b[i]);
}

/**
 * The error's own words, for a sentence.
 * @param {unknown} error
 */
function reasonOf(error) {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Puts back the old bytes of one saved script, or says why not.
 * @param {Saved} saved
 * @param {Place} place
 * @returns {Promise<string>} '' once undone, else why it was not
 */
async function undoOne(saved, place) {
  let now;
  try {
    now = await place.read(saved.key);
  } catch (error) {
    return `it could not be read (${reasonOf(error)}), so it was left as it is`;
  }
  if ((await digestOf(now)) !== saved.written) return 'it changed after the page saved it, so it was left as it is';
  try {
    await place.write(saved.key, saved.before);
  } catch (error) {
    return `the browser could not write it (${reasonOf(error)}), and left it as it was`;
  }
  try {
    if (sameBytes(await place.read(saved.key), saved.before)) return '';
  } catch {
    // Said below, as for other bytes.
  }
  return 'it was written, but reading it back did not give its old bytes: check it before the game loads it';
}

/**
 * Undoes the saves in `step`, one file at a time; `progress` hears how many
 * are done.
 * @param {readonly Saved[]} step
 * @param {Place} place
 * @param {(done: number) => void} progress
 * @returns {Promise<{ undone: string[], refused: Refusal[] }>} the keys put back, and those refused with why
 */
export async function undoSaves(step, place, progress = () => {}) {
  /** @type {string[]} */
  const undone = [];
  /** @type {Refusal[]} */
  const refused = [];
  for (const saved of step) {
    const why = await undoOne(saved, place);
    if (why) refused.push({ key: saved.key, why });
    else undone.push(saved.key);
    progress(undone.length + refused.length);
  }
  return { undone, refused };
}

/**
 * The lines that end an undo: one that counts, then one per file refused.
 * @param {{ undone: string[], refused: Refusal[] }} result
 * @returns {string[]}
 */
export function undoLines({ undone, refused }) {
  /** @param {number} n */
  const have = (n) => (n === 1 ? '1 script has its' : `${n.toLocaleString('en')} scripts have their`);
  const first = refused.length === 0 ? `Undone: ${have(undone.length)} old bytes again.`
    : `${have(undone.length)} old bytes again; ${refused.length.toLocaleString('en')} could not be undone:`;
  return [first, ...refused.map(({ key, why }) => `${key} was not undone: ${why}.`)];
}
