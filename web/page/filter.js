// @ts-check
// Whether a row passes the filter: its path or its role holds the text.
import { roleText } from './words.js';

/**
 * @param {{ path: string, info: import('./words.js').Found | null, head: import('./words.js').Found | null }} entry
 * @param {string} filterText lower case, trimmed
 */
export function matches(entry, filterText) {
  return !filterText || entry.path.toLowerCase().includes(filterText) || roleText(entry).toLowerCase().includes(filterText);
}
