// @ts-check
// The sentences above and below the list, and the filter's count.
import { count } from './amounts.js';
import { unsaveableText } from './words.js';

/** @param {string} text */
function capitalised(text) {
  return text[0].toUpperCase() + text.slice(1);
}

/**
 * What a file listed is: a script (a script's header was read, `damaged`
 * when its body cannot be), a file that is no script, or one that could
 * not be read.
 * @param {import('./words.js').Said} entry
 * @returns {'script' | 'damaged' | 'no script' | 'unreadable'}
 */
export function kindOf(entry) {
  const why = unsaveableText(entry);
  if (why === 'no: unreadable') return 'unreadable';
  if (why === 'no: not a script') return 'no script';
  return why ? 'damaged' : 'script';
}

/**
 * The list's caption: what the folder holds once read. Scripts are the
 * files with a script's header, damaged or not; the files that are not
 * scripts include those not listed (`others`).
 * @param {{ name: string, reading: boolean, others: number }} folder
 * @param {import('./words.js').Said[]} entries
 */
export function captionText(folder, entries) {
  if (!folder.name && !folder.reading) return 'Chosen scripts';
  const where = folder.name ? `the folder ${folder.name}` : 'the folders';
  if (folder.reading) return `Scripts in ${where}`;
  const kinds = { script: 0, damaged: 0, 'no script': 0, unreadable: 0 };
  for (const entry of entries) kinds[kindOf(entry)] += 1;
  const scripts = kinds.script + kinds.damaged;
  const others = kinds['no script'] + folder.others;
  let damaged = '';
  if (kinds.damaged > 0) damaged = scripts === 1 ? ', which is damaged' : `, ${count(kinds.damaged)} of them damaged`;
  const parts = [`${capitalised(where)} holds ${scripts === 0 ? 'no compiled scripts' : plural(scripts, 'script')}${damaged}`];
  if (others > 0) parts.push(`${plural(others, 'file')} ${others === 1 ? 'is not a script' : 'are not scripts'}`);
  if (kinds.unreadable > 0) parts.push(`${plural(kinds.unreadable, 'file')} could not be read`);
  return `${parts.join('; ')}.`;
}

/** @param {number} number @param {string} noun */
function plural(number, noun) {
  return number === 1 ? `1 ${noun}` : `${count(number)} ${noun}s`;
}

/** @param {{ others: number }} folder */
export function otherFilesText(folder) {
  if (folder.others === 0) return '';
  const files = folder.others === 1 ? '1 other file' : `${count(folder.others)} other files`;
  return `${files} not shown: they are not compiled scripts.`;
}

/**
 * "3 of 10 shown" while a filter is set.
 * @param {string} filterText @param {number} shown @param {number} all
 */
export function filterCountText(filterText, shown, all) {
  return filterText ? `${count(shown)} of ${count(all)} shown` : '';
}
