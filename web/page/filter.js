// @ts-check
// Whether a row passes the filter: its path or its role holds the text, or
// with "role:" or "name:" before it, the one named.
import { roleText } from './words.js';

const kScopes = /^(role|name):\s*/;

/**
 * @param {{ path: string, info: import('./words.js').Found | null, head: import('./words.js').Found | null }} entry
 * @param {string} filterText lower case, trimmed
 */
export function matches(entry, filterText) {
  if (!filterText) return true;
  const scoped = kScopes.exec(filterText);
  const text = scoped ? filterText.slice(scoped[0].length) : filterText;
  const inName = !scoped || scoped[1] === 'name';
  const inRole = !scoped || scoped[1] === 'role';
  return (inName && entry.path.toLowerCase().includes(text)) || (inRole && roleText(entry).toLowerCase().includes(text));
}
