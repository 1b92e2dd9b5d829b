// @ts-check
// Counts, sizes and the progress line.

const kStageTexts = { reading: 'Reading', loading: 'Decoding' };
// Files from this size up show how far reading has got.
const kProgressFrom = 2 * 1024 * 1024;

// One formatter for every count: toLocaleString makes one anew each call,
// which a list that counts for each row it draws pays for many times.
const kCounts = new Intl.NumberFormat('en');

/** @param {number} number */
export function count(number) {
  return kCounts.format(number);
}

/** @param {number} bytes */
export function sizeText(bytes) {
  if (bytes < 1024) return `${bytes} bytes`;
  if (bytes < 1048576) return `${(bytes / 1024).toFixed(1)} KiB`;
  return `${(bytes / 1048576).toFixed(1)} MiB`;
}

/** @typedef {{ path: string, progress: { stage: 'reading' | 'loading', done: number, total: number } | null }} Working */

/**
 * The file whose progress the bar shows, of the one the loader last told
 * progress of: a large one it is at work on.
 * @template {Working & { size: number }} T
 * @param {T | null} entry
 * @returns {T | null}
 */
export function onTheBar(entry) {
  return entry && entry.progress && entry.size >= kProgressFrom ? entry : null;
}

/**
 * What the loader is doing with the file, or '' when it is not at work on it.
 * @param {Working} entry
 */
export function progressText(entry) {
  return entry.progress ? `${kStageTexts[entry.progress.stage]} ${entry.path}` : '';
}

/**
 * How much of the file has been read: ": 3.0 MiB of 8.0 MiB", or '' when
 * the loader does not count.
 * @param {Working} entry
 */
export function amountText(entry) {
  if (!entry.progress) return '';
  const { done, total } = entry.progress;
  return total > 0 ? `: ${sizeText(done)} of ${sizeText(total)}` : '';
}

/**
 * The progress line of a folder: while its files are looked for, then
 * while they are read; '' when there is neither.
 * @param {{ name: string, found: number, total: number, read: number, reading: boolean }} folder
 */
export function folderProgressText(folder) {
  if (!folder.reading) return '';
  if (folder.total > 0) return `Reading ${count(folder.read)} of ${count(folder.total)} files …`;
  if (folder.found > 0) return `Looking for scripts in ${folder.name || 'the folder'}: ${count(folder.found)} files so far …`;
  return '';
}
