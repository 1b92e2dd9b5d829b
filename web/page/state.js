// @ts-check
// What the page knows: the scripts listed, their order and filter, the one
// in view, the folder they came from, the roles, and the notice. Only the
// functions below change it, and each tells the listeners of its topic;
// views read `current` and render.
import { stampOf } from './changes.js';
import { matches } from './filter.js';
import { sorts } from './order.js';
import { noChoice } from './selection.js';

/** @typedef {import('./messages.js').ScriptInfo} ScriptInfo */
/** @typedef {import('./messages.js').Head} Head */
/** @typedef {import('./messages.js').Role} Role */

/**
 * One script listed. `head` is what its first bytes said (a folder's list),
 * `info` what the load of the whole file said, `digest` the SHA-256 of the
 * bytes that load read; `chosen` is the option picked for it and not yet
 * saved. `size` and `modified` are those of the file as last read (-1
 * before). An entry with a handle read only by its head keeps no `file`: it
 * asks the handle for one when it is opened or saved, as a folder's
 * thousands of Files held would cost the page tens of MiB. One loaded whole
 * keeps the File that load read, whose bytes its listing and a copy read;
 * one without a handle has no other way back to its file, so it keeps it.
 * @typedef {object} Entry
 * @property {number} key unique on the page
 * @property {File | null} file
 * @property {number} size
 * @property {number} modified
 * @property {FileSystemFileHandle | null} handle
 * @property {(() => Promise<File>) | null} again reads a dropped folder's file anew
 * @property {string} path
 * @property {string} name
 * @property {Head | null} head
 * @property {'waiting' | 'read' | 'loading' | 'done' | 'failed'} state
 * @property {ScriptInfo | null} info
 * @property {string} digest
 * @property {string} reason
 * @property {{ stage: 'reading' | 'loading', done: number, total: number } | null} progress
 * @property {string} saveStatus
 * @property {string} chosen
 * @property {boolean} saving
 */

/**
 * The folder the files came from ('' for files): how many files were found
 * so far, how many there are, how many have been read, and how many of them
 * are not scripts. `find` lists its files again where the browser lets the
 * page read them anew (null for the files of a folder input, which are the
 * files as they were when chosen); `seen` holds the size and time of each
 * file as it was read.
 * @typedef {{ name: string, found: number, total: number, read: number, others: number, reading: boolean,
 *   find: ((found: (count: number) => void) => Promise<import('./files.js').Source[]>) | null,
 *   seen: Map<string, import('./changes.js').Stamp | null> }} Folder
 */

/** @typedef {'name' | 'role' | null} SortBy */

/**
 * What changed:
 *   choice    a new choice emptied the page
 *   folder    the folder's counts
 *   entries   entries were added (detail: those added)
 *   entry     one entry changed (detail: { entry, aspect })
 *   selected  the entry in view was chosen again or anew (detail: { previous })
 *   active    the row the keys are on (detail: { previous })
 *   order     the sort
 *   filter    the filter
 *   ready     the library's version and roles are known
 *   notice    the notice
 *   gone      entries were taken away (detail: those taken)
 *   chosen    the rows chosen for a step on several
 *   copies    the copies kept for the zip
 *   undo      the saves that Undo can put back
 * @typedef {'choice' | 'folder' | 'entries' | 'entry' | 'selected' | 'active' | 'order' | 'filter' | 'ready' | 'notice'
 *   | 'gone' | 'chosen' | 'copies' | 'undo'} Topic
 */

/**
 * How an entry changed: `progress` of its load, `loaded` by a load the
 * modder asked for, `reloaded` after a save or a change on disk, `save` its
 * saving, `quiet` nothing shown.
 * @typedef {'progress' | 'loaded' | 'reloaded' | 'save' | 'quiet'} Aspect
 */

/** @returns {Folder} */
const noFolder = () => ({ name: '', found: 0, total: 0, read: 0, others: 0, reading: false, find: null, seen: new Map() });

const known = {
  /** @type {Entry[]} */ entries: [],
  /** @type {Entry[]} the entries in the order shown */ order: [],
  /** @type {Entry | null} */ selected: null,
  /** @type {Entry | null} the row the arrow keys are on */ active: null,
  /** @type {Entry | null} the entry the loader last told progress of */ progressing: null,
  folder: noFolder(),
  choice: 0,
  /** @type {SortBy} */ sortBy: null,
  filterText: '',
  /** @type {Role[]} the roles that a setting option gives */ roles: [],
  version: '',
  notice: '',
  /** @type {{ focus: boolean } | null} the details to bring into view once shown */ reveal: null,
  /** @type {import('./selection.js').Choice<Entry>} the rows chosen for a step on several */ chosen: noChoice(),
  /** @type {Map<string, Uint8Array>} the copies saved from the folder, by path, for the zip */ copies: new Map(),
  /** @type {import('./undo.js').Saved[][]} the steps Undo can put back, the last one last */ undoSteps: [],
};

/** What the page knows, to read. */
export const current = /** @type {Readonly<typeof known>} */ (known);

/** @type {Map<Topic, Array<(detail: any) => void>>} */
const listeners = new Map();

/**
 * Calls `listener` after every change of `topic`, in the order listened.
 * @param {Topic} topic
 * @param {(detail: any) => void} listener
 */
export function listen(topic, listener) {
  const list = listeners.get(topic) || [];
  list.push(listener);
  listeners.set(topic, list);
}

/** @param {Topic} topic @param {unknown} [detail] */
function tell(topic, detail) {
  for (const listener of listeners.get(topic) || []) listener(detail);
}

let keys = 0;

/**
 * @param {{ file?: File | null, handle?: FileSystemFileHandle | null, path: string, again?: (() => Promise<File>) | null }} from
 * @returns {Entry}
 */
export function newEntry({ file = null, handle = null, path, again = null }) {
  const kept = fileRead(handle, file);
  return {
    key: ++keys, file: kept.file, size: kept.size, modified: kept.modified, handle, again, path,
    name: path.slice(path.lastIndexOf('/') + 1), head: null, state: 'waiting', info: null, digest: '', reason: '',
    progress: null, saveStatus: '', chosen: '', saving: false,
  };
}

/**
 * What an entry keeps of its file as read (null: not read): its size and
 * time (`stamp`, the file's own unless given), and the File itself where
 * there is no handle to get it again (a whole load, which keeps its File,
 * passes none).
 * @param {FileSystemFileHandle | null} handle @param {File | null} file
 * @param {import('./changes.js').Stamp | null} [stamp]
 * @returns {Pick<Entry, 'file' | 'size' | 'modified'>}
 */
export function fileRead(handle, file, stamp = file && stampOf(file)) {
  return { file: handle ? null : file, size: stamp ? stamp.size : -1, modified: stamp ? stamp.modified : -1 };
}

/**
 * A new choice empties the page; its number tells work for an earlier one
 * that it is over. A folder is listed by name as it is read.
 * @param {Partial<Folder>} from
 * @returns {number}
 */
export function startChoice(from) {
  known.choice += 1;
  known.folder = { ...noFolder(), ...from };
  known.entries = [];
  known.order = [];
  known.selected = null;
  known.active = null;
  known.progressing = null;
  known.sortBy = known.folder.reading ? 'name' : null;
  known.notice = '';
  known.reveal = null;
  known.chosen = noChoice();
  known.copies = new Map();
  known.undoSteps = [];
  tell('choice');
  tell('notice');
  return known.choice;
}

/** @param {number} choice */
export const isCurrent = (choice) => choice === known.choice;

/** @param {Partial<Folder>} changes */
export function updateFolder(changes) {
  Object.assign(known.folder, changes);
  tell('folder');
}

/**
 * Adds entries, each in its place in the order; entries found in that order
 * already go at the end.
 * @param {Entry[]} added
 */
export function addEntries(added) {
  const compare = known.sortBy ? sorts[known.sortBy] : null;
  const order = known.order;
  for (const entry of added) {
    known.entries.push(entry);
    let at = order.length;
    if (compare && at > 0 && compare(order[at - 1], entry) > 0) {
      let low = 0;
      while (low < at) {
        const middle = (low + at) >> 1;
        if (compare(order[middle], entry) > 0) at = middle;
        else low = middle + 1;
      }
    }
    order.splice(at, 0, entry);
  }
  tell('entries', added);
}

/**
 * @param {Entry} entry
 * @param {Partial<Entry>} changes
 * @param {Aspect} aspect
 */
export function updateEntry(entry, changes, aspect) {
  Object.assign(entry, changes);
  if (aspect === 'progress') known.progressing = entry;
  if (aspect !== 'quiet') tell('entry', { entry, aspect });
}

/**
 * Puts the entry in view; `reveal` brings its details into view once they
 * are shown, and focus to them with `focus`.
 * @param {Entry} entry
 * @param {{ focus: boolean } | null} [reveal]
 */
export function select(entry, reveal = null) {
  const previous = known.selected;
  known.selected = entry;
  known.reveal = reveal;
  tell('selected', { previous });
}

/** The details to bring into view, once; null when there are none. */
export function takeReveal() {
  const reveal = known.reveal;
  known.reveal = null;
  return reveal;
}

/** @param {Entry | null} entry */
export function setActive(entry) {
  const previous = known.active;
  known.active = entry;
  tell('active', { previous });
}

/** @param {'name' | 'role'} by */
export function sortBy(by) {
  known.sortBy = by;
  known.order.sort(sorts[by]);
  tell('order');
}

/** @param {string} text */
export function setFilter(text) {
  known.filterText = text.trim().toLowerCase();
  tell('filter');
}

/** @param {string} version @param {Role[]} roles */
export function setReady(version, roles) {
  known.version = version;
  if (known.roles.length === 0) known.roles = roles;
  tell('ready');
}

/** @param {string} text */
export function setNotice(text) {
  known.notice = text;
  tell('notice');
}

/**
 * Takes entries off the list: files gone from the folder.
 * @param {Entry[]} taken
 */
export function removeEntries(taken) {
  if (taken.length === 0) return;
  const gone = new Set(taken);
  known.entries = known.entries.filter((entry) => !gone.has(entry));
  known.order = known.order.filter((entry) => !gone.has(entry));
  if (known.active && gone.has(known.active)) known.active = null;
  if (known.selected && gone.has(known.selected)) known.selected = null;
  const chosen = new Set([...known.chosen.chosen].filter((entry) => !gone.has(entry)));
  known.chosen = { chosen, anchor: known.chosen.anchor && gone.has(known.chosen.anchor) ? null : known.chosen.anchor };
  tell('gone', taken);
}

/** The entries the filter shows, in their order on screen. */
export function shownEntries() {
  return known.order.filter((entry) => matches(entry, known.filterText));
}

/** @param {import('./selection.js').Choice<Entry>} choice */
export function setChosen(choice) {
  known.chosen = choice;
  tell('chosen');
}

/**
 * Keeps the copy saved of the script at `path` for the zip, or drops it
 * (null).
 * @param {string} path @param {Uint8Array | null} bytes
 */
export function keepCopy(path, bytes) {
  if (bytes) known.copies.set(path, bytes);
  else known.copies.delete(path);
  tell('copies');
}

/** @param {import('./undo.js').Saved[]} step */
export function pushUndo(step) {
  known.undoSteps.push(step);
  tell('undo');
}

/** The last step of saves, taken off for Undo; null when there is none. */
export function takeUndo() {
  const step = known.undoSteps.pop() || null;
  tell('undo');
  return step;
}
