// @ts-check
// The orders of the list: by path in natural order (unit_101 before
// unit_1001), or by role.
import { roleText } from './words.js';

/** @typedef {{ path: string, info: import('./words.js').Found | null, head: import('./words.js').Found | null }} Sortable */

export const naturalOrder = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

/**
 * A path by its folders, then its name, each in natural order: the order in
 * which a folder's files are found.
 * @param {Sortable} a @param {Sortable} b
 */
export function byName(a, b) {
  const left = a.path.split('/');
  const right = b.path.split('/');
  for (let i = 0; i < Math.min(left.length, right.length); ++i) {
    const difference = naturalOrder.compare(left[i], right[i]);
    if (difference !== 0) return difference;
  }
  return left.length - right.length;
}

/**
 * By role, scripts without one last, then by name.
 * @param {Sortable} a @param {Sortable} b
 */
export function byRole(a, b) {
  const left = roleText(a);
  const right = roleText(b);
  if (left !== right) return !left ? 1 : !right ? -1 : naturalOrder.compare(left, right) || (left < right ? -1 : 1);
  return byName(a, b);
}

export const sorts = { name: byName, role: byRole };
