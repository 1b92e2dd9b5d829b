// @ts-check
// "Read the folder again": the folder is walked once more, and only the
// files new to it, or whose size or time changed, are read again; the rows
// of files gone go. The opened script is read whole again as well, since a
// change of the same size can keep its time. The list keeps its place.
import { planReread, stampOf } from './changes.js';
import { $ } from './dom.js';
import { fileNow } from './files.js';
import { readHeads, refresh } from './loading.js';
import { current, isCurrent, listen, removeEntries, updateFolder } from './state.js';

/** @typedef {import('./files.js').Source} Source */

/**
 * @param {number} n @param {string} one @param {string} many
 */
const counted = (n, one, many) => `${n.toLocaleString('en')} ${n === 1 ? one : many}`;

/**
 * Reads the folder again; resolves to the sentence that says what changed,
 * or '' when another choice came first.
 * @returns {Promise<string>}
 */
async function readFolderAgain() {
  const { find, seen } = current.folder;
  const choice = current.choice;
  if (!find) return '';
  const sources = await find(() => {});
  // A handle's file is asked for its size and time only: its bytes are read
  // only if those changed.
  const files = await Promise.all(sources.map((found) => fileNow(found).catch(() => null)));
  if (!isCurrent(choice)) return '';
  /** @type {Map<string, Source>} */
  const now = new Map();
  /** @type {Map<string, import('./changes.js').Stamp>} */
  const stamps = new Map();
  sources.forEach((found, index) => {
    const file = files[index];
    if (!file) return;
    now.set(found.path, { ...found, file });
    stamps.set(found.path, stampOf(file));
  });
  const opened = current.selected;
  const plan = planReread(seen, stamps, opened ? opened.path : null);
  const gone = new Set(plan.gone);
  const goneEntries = current.entries.filter((entry) => gone.has(entry.path));
  removeEntries(goneEntries);
  for (const path of plan.gone) seen.delete(path);
  updateFolder({ others: current.folder.others - (plan.gone.length - goneEntries.length) });
  await readHeads([...plan.added, ...plan.changed].map((path) => /** @type {Source} */ (now.get(path))), choice);
  let changed = plan.changed.length;
  if (opened && plan.checkOpened && isCurrent(choice)) {
    const digest = opened.digest;
    await refresh(opened, /** @type {File} */ (/** @type {Source} */ (now.get(opened.path)).file));
    if (opened.digest !== digest) changed += 1;
  }
  const same = stamps.size - plan.added.length - changed;
  return `Read the folder again: ${counted(changed, 'file changed', 'files changed')}, ${plan.added.length} new,`
    + ` ${plan.gone.length} gone; the other ${same.toLocaleString('en')} ${same === 1 ? 'is' : 'are'} as ${same === 1 ? 'it was' : 'they were'}.`;
}

async function onReread() {
  const button = $('reread', HTMLButtonElement);
  const status = $('reread-status');
  button.disabled = true;
  status.textContent = 'Reading the folder again …';
  try {
    status.textContent = await readFolderAgain();
  } catch (error) {
    status.textContent = `The folder could not be read again: ${/** @type {Error} */ (error).message}`;
  } finally {
    button.disabled = false;
  }
}

export function setUpReread() {
  $('reread').addEventListener('click', onReread);
  listen('choice', () => {
    $('reread-status').textContent = '';
    $('reread').hidden = true;
  });
  // Only a folder the page can read anew, once it has been read.
  listen('folder', () => {
    $('reread').hidden = !current.folder.find || current.folder.reading;
  });
}
