// @ts-check
// What changed in a folder since it was read: a file's size and time say
// whether it must be read again; the opened script, whose same-size change
// can keep its old time, has its content checked as well.

/** @typedef {{ size: number, modified: number }} Stamp */

/**
 * @param {{ size: number, lastModified: number }} file
 * @returns {Stamp}
 */
export function stampOf(file) {
  return { size: file.size, modified: file.lastModified };
}

/**
 * @param {Stamp | null | undefined} a
 * @param {Stamp | null | undefined} b
 */
export function sameStamp(a, b) {
  return Boolean(a && b && a.size === b.size && a.modified === b.modified);
}

/**
 * The work of reading the folder again: the paths found anew, those gone,
 * those whose stamp changed (read again), and whether the opened script,
 * its stamp unchanged, needs its content checked.
 * @param {ReadonlyMap<string, Stamp | null>} known the paths listed, with their stamps when read
 * @param {ReadonlyMap<string, Stamp>} found the paths found now, with their stamps
 * @param {string | null} opened the path of the opened script
 * @returns {{ added: string[], gone: string[], changed: string[], checkOpened: boolean }}
 */
export function planReread(known, found, opened) {
  const added = [...found.keys()].filter((path) => !known.has(path));
  const gone = [...known.keys()].filter((path) => !found.has(path));
  const changed = [...found.keys()].filter((path) => known.has(path) && !sameStamp(known.get(path), found.get(path)));
  const checkOpened = opened !== null && found.has(opened) && !changed.includes(opened);
  return { added, gone, changed, checkOpened };
}
