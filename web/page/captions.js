// @ts-check
// The sentences above and below the list, and the filter's count.
import { count } from './amounts.js';
import { unsaveableText } from './words.js';

/** @param {string} text */
function capitalised(text) {
  return text[0].toUpperCase() + text.slice(1);
}

/**
 * The list's caption: what the folder holds once read.
 * @param {{ name: string, reading: boolean }} folder
 * @param {import('./words.js').Said[]} entries
 */
export function captionText(folder, entries) {
  if (!folder.name && !folder.reading) return 'Chosen scripts';
  const where = folder.name ? `the folder ${folder.name}` : 'the folders';
  if (folder.reading) return `Scripts in ${where}`;
  if (entries.length === 0) return `${capitalised(where)} holds no compiled scripts.`;
  const unreadable = entries.filter((entry) => unsaveableText(entry) !== '').length;
  const scripts = entries.length === 1 ? '1 script' : `${count(entries.length)} scripts`;
  const them = entries.length === 1 ? 'it' : 'them';
  return `${capitalised(where)} holds ${scripts}${unreadable === 0 ? '' : `; ${count(unreadable)} of ${them} could not be read`}.`;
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
