// @ts-check
// The files of a folder where the browser has no File System Access: those
// of a folder input (`webkitdirectory`), which come as one list with their
// paths, and those of a dropped folder, walked through the entries that
// `webkitGetAsEntry()` gives in every engine. Either way each file comes
// with its path inside the folder, in the order of a walk through the
// folder by natural name, as the handles of a picked folder do.

/**
 * A file found in a folder: its File, its path inside the folder and, for a
 * dropped one, a way to read it again from disk (a File is the file as it
 * was when it was found).
 * @typedef {{ file: File, path: string, again: (() => Promise<File>) | null }} Found
 */

/**
 * The few members of the entry types that the walk uses.
 * @typedef {{ isFile: boolean, isDirectory: boolean, name: string,
 *   file?: (ok: (file: File) => void, fail: (error: unknown) => void) => void,
 *   createReader?: () => { readEntries: (ok: (entries: Entry[]) => void, fail: (error: unknown) => void) => void } }} Entry
 */

/** @typedef {(a: string, b: string) => number} Compare */

/**
 * Compares paths part by part, so that a folder's files stay together and
 * each level is in natural order.
 * @param {Compare} compare
 * @returns {Compare}
 */
function byParts(compare) {
  return (a, b) => {
    const left = a.split('/');
    const right = b.split('/');
    for (let i = 0; i < Math.min(left.length, right.length); ++i) {
      const difference = compare(left[i], right[i]);
      if (difference !== 0) return difference;
    }
    return left.length - right.length;
  };
}

/**
 * The files a folder input gave, and the folder's name: the first part of
 * each `webkitRelativePath`, which the paths inside the folder leave out.
 * @param {ArrayLike<File>} files
 * @param {Compare} compare natural order of two names
 * @returns {{ name: string, found: Found[] }}
 */
export function foundInInput(files, compare) {
  const list = Array.from(files, (file) => {
    const relative = file.webkitRelativePath || file.name;
    const cut = relative.indexOf('/');
    return { folder: cut < 0 ? '' : relative.slice(0, cut), file, path: cut < 0 ? relative : relative.slice(cut + 1) };
  });
  const order = byParts(compare);
  list.sort((a, b) => order(a.path, b.path));
  return { name: list.length > 0 ? list[0].folder : '', found: list.map(({ file, path }) => ({ file, path, again: null })) };
}

/**
 * @param {Entry} entry
 * @returns {Promise<File>}
 */
function fileOf(entry) {
  return new Promise((ok, fail) => {
    if (entry.file) entry.file(ok, fail);
    else fail(new Error(`${entry.name} is not a file`));
  });
}

/**
 * Every entry of a folder: a reader hands them out a batch at a time (100 in
 * Chromium) until it hands out none.
 * @param {Entry} folder
 * @returns {Promise<Entry[]>}
 */
export async function childrenOf(folder) {
  if (!folder.createReader) return [];
  const reader = folder.createReader();
  const children = [];
  for (;;) {
    /** @type {Entry[]} */
    const batch = await new Promise((ok, fail) => reader.readEntries(ok, fail));
    if (batch.length === 0) return children;
    children.push(...batch);
  }
}

/**
 * The files under the dropped `entries` (files and folders), their paths
 * under `prefix`; a file that cannot be read is left out and counted in
 * `unreadable`. `progress` hears how many files are found so far.
 * @param {readonly Entry[]} entries
 * @param {Compare} compare natural order of two names
 * @param {(found: number) => void} progress
 * @param {string} prefix
 * @returns {Promise<{ found: Found[], unreadable: number }>}
 */
export async function foundInEntries(entries, compare, progress, prefix = '') {
  /** @type {Found[]} */
  const found = [];
  let unreadable = 0;
  /**
   * @param {readonly Entry[]} level
   * @param {string} under
   */
  const walk = async (level, under) => {
    const sorted = [...level].sort((a, b) => compare(a.name, b.name));
    // The files of one folder are asked for together: each answer is a
    // round trip through the browser.
    const files = await Promise.all(sorted.map((entry) => (entry.isFile ? fileOf(entry).catch(() => null) : null)));
    for (const [index, entry] of sorted.entries()) {
      const path = `${under}${entry.name}`;
      const file = files[index];
      if (entry.isDirectory) await walk(await childrenOf(entry), `${path}/`);
      else if (file) found.push({ file, path, again: () => fileOf(entry) });
      else unreadable += 1;
    }
    progress(found.length);
  };
  await walk(entries, prefix);
  return { found, unreadable };
}
