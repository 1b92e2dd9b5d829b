// @ts-check
// What the page says of one script: its role, whether and how it can be
// saved, and the sentences for each way a load ends.
import { count } from './amounts.js';

/**
 * What is known of a file's content: a head or a whole load.
 * @typedef {{ state: import('./messages.js').LoadState, loaded: boolean, role: string, complete?: boolean }} Found
 */

/**
 * The parts of an entry these words read.
 * @typedef {object} Said
 * @property {string} path
 * @property {string} [name]
 * @property {string} state
 * @property {string} [reason]
 * @property {Found | null} head
 * @property {(Found & { failure?: string, headerOnly?: boolean }) | null} info
 */

// The sentence for a file the page can no longer read: the browser's own
// words for it blame permissions.
export const kChooseAgain = 'Choose the file again: it was moved or replaced';

/**
 * What the file holds as far as the page knows yet, when that tells whether
 * it can be saved: its whole load, or a head that says so.
 * @param {Said} entry
 */
export function known(entry) {
  if (entry.info) return entry.info;
  const head = entry.head;
  return head && (head.complete || head.state === 'not loaded') ? head : null;
}

/**
 * The script's role, 'unknown' for a script without one, '' for a file
 * that is no script or not read yet.
 * @param {{ info: Found | null, head: Found | null }} entry
 */
export function roleText(entry) {
  const found = entry.info || entry.head;
  return found && found.state !== 'not loaded' ? found.role || 'unknown' : '';
}

/**
 * The script's identity, '' for a file that is no script or not read yet.
 * @param {{ info: (Found & { idText?: string }) | null, head: (Found & { idText?: string }) | null }} entry
 */
export function identityText(entry) {
  const found = entry.info || entry.head;
  return found && found.state !== 'not loaded' ? found.idText || '' : '';
}

/**
 * The scripts listed with each identity.
 * @param {Array<Parameters<typeof identityText>[0]>} entries
 */
export function identityCounts(entries) {
  /** @type {Map<string, number>} */
  const counts = new Map();
  for (const entry of entries) {
    const identity = identityText(entry);
    if (identity) counts.set(identity, (counts.get(identity) || 0) + 1);
  }
  return counts;
}

/**
 * How many other scripts listed have the script's identity: '' for none.
 * @param {Parameters<typeof identityText>[0]} entry @param {Map<string, number>} counts
 */
export function sharedText(entry, counts) {
  const others = (counts.get(identityText(entry)) || 1) - 1;
  if (others <= 0) return '';
  return others === 1 ? 'with 1 other' : `with ${count(others)} others`;
}

/**
 * Why a row cannot be saved, in a few words, or '' when it can, as far as
 * is known.
 * @param {Said} entry
 */
export function unsaveableText(entry) {
  if (entry.state === 'failed' && !entry.info) return 'no: unreadable';
  const found = known(entry);
  if (!found || found.loaded) return '';
  if (found.state === 'not loaded') return 'no: not a script';
  if (found.state === 'header only') return 'no: body not found';
  return 'no: body damaged';
}

/**
 * How Save keeps the row's file, or why it cannot.
 * @param {Said} entry @param {boolean} inPlace
 */
export function saveText(entry, inPlace) {
  const why = unsaveableText(entry);
  if (why) return why;
  if (entry.state === 'waiting' || entry.state === 'loading') return '';
  return inPlace ? 'in place' : 'as a download';
}

/**
 * The sentence a modder reads first about a file that did not load whole;
 * `memoryLimit` names the most memory the page lets a script take.
 * @param {Said} entry @param {string} memoryLimit
 */
export function plainSentence(entry, memoryLimit) {
  const info = entry.info;
  if (entry.state === 'failed' && entry.reason === 'out of memory') {
    return `This script's body is too big for the page: it needs more than the ${memoryLimit}`
      + ' of memory the page allows, as a decompression bomb does. Only its header could be read.';
  }
  if (entry.state === 'failed' && entry.reason === kChooseAgain) return `${kChooseAgain}.`;
  if (entry.state === 'failed') return 'The page could not read this file.';
  if (!info || info.loaded) return '';
  if (info.state === 'not loaded') return 'This is not a compiled QuorlC script.';
  // The library finds no body stream after the header: the file may be cut
  // short or its body damaged, and the page cannot tell which.
  if (info.state === 'header only') return 'No body was found after the script\'s header: the file is damaged or cut short. Only its header could be read.';
  return 'The script\'s body is damaged or of another version: only its header could be read.';
}

/**
 * The tool's warning line, word for word: for a file that is no script it
 * leads with the plain sentence, then gives the reason in brackets.
 * @param {string} name
 * @param {{ loaded: boolean, state: string, failure: string, headerOnly?: boolean } | null} info
 */
export function warningLine(name, info) {
  if (!info || info.loaded || info.headerOnly) return '';
  const reason = info.state === 'not loaded' ? `this is not a compiled QuorlC script (${info.failure})` : info.failure;
  return `warning: ${name}: ${reason}`;
}

/**
 * Read by a screen reader once a file is in view: its name, its role, and
 * the first sentence of what went wrong, if anything did.
 * @param {Said} entry @param {string} memoryLimit
 */
export function announcement(entry, memoryLimit) {
  const problem = plainSentence(entry, memoryLimit);
  return problem ? `${entry.path}: ${problem}` : `${entry.path}: role ${roleText(entry)}.`;
}

/**
 * How Save keeps the file, said before it is pressed, or why there is no
 * role to pick. `inPlace`: the page can write this file; `canWrite`: the
 * browser can write files at all.
 * @param {Said} entry @param {boolean} inPlace @param {boolean} canWrite
 */
export function saveWayText(entry, inPlace, canWrite) {
  const info = entry.state === 'done' ? entry.info : null;
  if (info && !info.loaded) return 'No other role can be picked: the page saves a script only when it loaded whole.';
  if (inPlace) return `Save writes over ${entry.path} where it is, then reads it back to check it.`;
  if (canWrite) {
    return 'Save downloads a new copy: the page cannot write back to this file.'
      + ' To save over it where it is, open it with "Open files…" or drop it here.';
  }
  return 'Save downloads a new copy: this browser cannot write to your files.';
}

/**
 * The option that gives the script the role it has now, or '' when none does.
 * @param {import('./messages.js').Role[]} roles @param {{ info: Found | null }} entry
 */
export function currentOption(roles, entry) {
  const info = entry.info;
  const found = info && roles.find(({ role }) => role === info.role);
  return found ? found.option : '';
}

/**
 * The role an option gives, with the option: "the role tank (--settankid)".
 * @param {import('./messages.js').Role[]} roles @param {string} option
 */
export function roleWords(roles, option) {
  const found = roles.find((candidate) => candidate.option === option);
  return `the role ${found ? found.role : 'unknown'} (${option})`;
}
