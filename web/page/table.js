// @ts-check
// The list of scripts: one row per script, with its path, role, and how Save
// keeps it or why it cannot. The list is one tab stop (a listbox): the arrow
// keys move through it, Enter or Space opens the script; Shift and Ctrl
// choose several rows (see selection.js), for a step on all of them. The browser lays
// out only the rows in sight (content-visibility), so a folder of thousands
// costs what a screen of them does.
import { captionText, filterCountText, otherFilesText } from './captions.js';
import { $ } from './dom.js';
import { matches } from './filter.js';
import { inPlace } from './files.js';
import { chooseAll, click as clickChoice, moveTo as moveChoice } from './selection.js';
import {
  current, listen, select, setActive, setChosen, setFilter, shownEntries, sortBy,
} from './state.js';
import { identityCounts, roleText, saveText, sharedText, unsaveableText } from './words.js';

/** @typedef {import('./state.js').Entry} Entry */

// The width under which the details take the screen (as in the styles).
const kNarrow = '(max-width: 60rem)';

/** @type {WeakMap<Entry, HTMLElement>} */
const rows = new WeakMap();
/** @type {WeakMap<Element, Entry>} */
const rowEntries = new WeakMap();

const list = () => $('files');

/** @param {Entry} entry */
const rowOf = (entry) => /** @type {HTMLElement} */ (rows.get(entry));

// The scripts listed with each identity, counted once a folder is read and
// again when a load may have changed one.
/** @type {Map<string, number>} */
let identities = new Map();

/** @param {Element | null} row */
const entryOf = (row) => (row ? rowEntries.get(row) || null : null);

// The parts around the rows: shown for a folder or for several files.
function renderTable() {
  const { entries, folder, selected } = current;
  $('empty').hidden = entries.length > 0 || Boolean(folder.name) || folder.reading;
  $('files-area').hidden = entries.length < 2 && !folder.name && !folder.reading;
  document.body.classList.toggle('with-list', !$('files-area').hidden);
  $('files-caption').textContent = captionText(folder, entries);
  $('other-files').textContent = folder.reading ? '' : otherFilesText(folder);
  if (folder.reading) list().setAttribute('aria-busy', 'true');
  else list().removeAttribute('aria-busy');
  $('skip').hidden = !selected;
}

function clearTable() {
  showSort(current.sortBy);
  list().replaceChildren();
  list().removeAttribute('aria-activedescendant');
  renderTable();
}

/**
 * Rows for new entries, each put in its place in the order.
 * @param {Entry[]} added
 */
function addRows(added) {
  const order = current.order;
  for (const entry of added) {
    makeRow(entry);
    const at = order[order.length - 1] === entry ? order.length - 1 : order.indexOf(entry);
    const next = order.slice(at + 1).find((later) => rows.has(later));
    list().insertBefore(rowOf(entry), next ? rowOf(next) : null);
  }
  renderTable();
}

// Each row's cells, with the label a phone shows before each but the name.
const kCells = [['name', ''], ['role', 'Role'], ['save', 'Save'], ['shared', 'Same identity']];

/** @param {Entry} entry */
function makeRow(entry) {
  const row = document.createElement('div');
  row.setAttribute('role', 'option');
  row.id = `script-${entry.key}`;
  row.className = 'row';
  row.append(...kCells.map(([name, label]) => {
    const cell = document.createElement('span');
    cell.className = name;
    if (label) cell.dataset.label = label;
    return cell;
  }));
  // The row pressed is the list's before the list takes focus, which would
  // otherwise bring the row chosen before into view under the pointer; and
  // the list takes focus where it is, without scrolling the window.
  row.addEventListener('mousedown', (event) => {
    moveTo(entry, false);
    event.preventDefault();
    list().focus({ preventScroll: true });
  });
  row.addEventListener('click', (event) => {
    moveTo(entry, false);
    const keys = { shift: event.shiftKey, ctrl: event.ctrlKey || event.metaKey };
    setChosen(clickChoice(current.chosen, shownEntries(), entry, keys));
    if (!keys.shift && !keys.ctrl) open(entry);
  });
  rows.set(entry, row);
  rowEntries.set(row, entry);
  fillRow(entry);
}

/** @param {Entry} entry */
function fillRow(entry) {
  const row = rowOf(entry);
  const [name, role, save, shared] = row.children;
  name.replaceChildren(...pathParts(entry.path));
  role.textContent = roleText(entry);
  save.textContent = saveText(entry, inPlace(entry));
  shared.textContent = sharedText(entry, identities);
  row.dataset.state = entry.state;
  row.setAttribute('aria-selected', String(isChosen(entry)));
  row.classList.toggle('partial', unsaveableText(entry) !== '');
  row.hidden = !matches(entry, current.filterText);
}

/**
 * A row chosen for a step on several; with none chosen, the one in view.
 * @param {Entry} entry
 */
function isChosen(entry) {
  return current.chosen.chosen.size > 0 ? current.chosen.chosen.has(entry) : entry === current.selected;
}

function showChosen() {
  for (const entry of current.order) {
    const row = rows.get(entry);
    if (row) row.setAttribute('aria-selected', String(isChosen(entry)));
  }
}

/** @param {Entry[]} gone */
function removeRows(gone) {
  for (const entry of gone) {
    const row = rows.get(entry);
    if (row) row.remove();
  }
  countIdentities();
  renderTable();
}

// Counts the identities anew and shows each row's, unless a folder is still
// being read: then once it is read.
function countIdentities() {
  if (current.folder.reading) return;
  identities = identityCounts(current.entries);
  for (const entry of current.entries) {
    const row = rows.get(entry);
    if (row) row.children[3].textContent = sharedText(entry, identities);
  }
}

/**
 * A path that breaks only after a slash: its folders in a quieter style,
 * its file name whole (unless no line can hold it).
 * @param {string} path
 */
function pathParts(path) {
  const cut = path.lastIndexOf('/') + 1;
  const file = document.createElement('span');
  file.className = 'file';
  file.textContent = path.slice(cut);
  if (cut === 0) return [file];
  const folders = document.createElement('span');
  folders.className = 'folders';
  for (const folder of path.slice(0, cut).split(/(?<=\/)/)) folders.append(folder, document.createElement('wbr'));
  return [folders, file];
}

/** @param {Entry | null} entry */
function renderRow(entry) {
  if (entry && rows.has(entry)) fillRow(entry);
  if (!current.folder.reading && current.folder.name) $('files-caption').textContent = captionText(current.folder, current.entries);
}

// ---- choosing a row -------------------------------------------------------------------

// Where the list was when the details took its place: the window's scroll,
// and the row opened with its place in the list's view. Rows not yet laid
// out have an estimated height, so the row, not the list's scroll, is kept.
/** @type {{ window: number, entry: Entry, top: number } | null} */
let listPlace = null;

/** @param {Entry} entry */
function offsetInList(entry) {
  return rowOf(entry).getBoundingClientRect().top - list().getBoundingClientRect().top;
}

/**
 * Shows the script's details where the modder is looking: beside the list
 * on a wide window, in its place on a narrow one, where Back returns to the
 * list as it was.
 * @param {Entry} entry @param {boolean} [byKeyboard]
 */
function open(entry, byKeyboard = false) {
  const narrow = window.matchMedia(kNarrow).matches;
  if (narrow && !document.body.classList.contains('details-open')) {
    listPlace = { window: window.scrollY, entry, top: offsetInList(entry) };
    document.body.classList.add('details-open');
  }
  select(entry, { focus: byKeyboard && narrow });
}

function backToList() {
  document.body.classList.remove('details-open');
  if (listPlace) {
    window.scrollTo(0, listPlace.window);
    if (rowOf(listPlace.entry).isConnected) list().scrollTop += offsetInList(listPlace.entry) - listPlace.top;
    listPlace = null;
  }
  list().focus({ preventScroll: true });
}

// ---- the keys of the list ---------------------------------------------------------------

/** @param {Element | null} from @param {number} step */
function visibleRow(from, step) {
  let row = /** @type {HTMLElement | null} */ (from);
  while (row && row.hidden) row = /** @type {HTMLElement | null} */ (step > 0 ? row.nextElementSibling : row.previousElementSibling);
  return row;
}

/**
 * The row the keys are on, shown and named for assistive technology.
 * @param {Entry | null} entry @param {boolean} [scroll]
 */
function moveTo(entry, scroll = true) {
  setActive(entry);
  if (entry && scroll) rowOf(entry).scrollIntoView({ block: 'nearest' });
}

/** @param {{ previous: Entry | null }} change */
function showActive({ previous }) {
  if (previous && rows.has(previous)) rowOf(previous).classList.remove('active');
  const entry = current.active;
  if (!entry) {
    list().removeAttribute('aria-activedescendant');
    return;
  }
  rowOf(entry).classList.add('active');
  list().setAttribute('aria-activedescendant', rowOf(entry).id);
}

function rowsPerPage() {
  const row = current.active ? rowOf(current.active) : /** @type {HTMLElement | null} */ (list().firstElementChild);
  return Math.max(1, Math.floor(list().clientHeight / Math.max(1, row ? row.offsetHeight : 1)) - 1);
}

/** @param {KeyboardEvent} event */
function onListKey(event) {
  const active = current.active;
  const current_ = active && !rowOf(active).hidden ? rowOf(active) : null;
  /** @type {HTMLElement | null} */
  let next = null;
  const first = list().firstElementChild;
  const last = list().lastElementChild;
  if (event.key === 'ArrowDown') next = current_ ? visibleRow(current_.nextElementSibling, 1) : visibleRow(first, 1);
  else if (event.key === 'ArrowUp') next = current_ ? visibleRow(current_.previousElementSibling, -1) : visibleRow(last, -1);
  else if (event.key === 'Home') next = visibleRow(first, 1);
  else if (event.key === 'End') next = visibleRow(last, -1);
  else if (event.key === 'PageDown' || event.key === 'PageUp') {
    const step = event.key === 'PageDown' ? 1 : -1;
    next = current_;
    for (let moved = 0, row = current_; row && moved < rowsPerPage(); ++moved) {
      row = visibleRow(step > 0 ? row.nextElementSibling : row.previousElementSibling, step);
      if (row) next = row;
    }
  } else if ((event.key === 'Enter' || event.key === ' ') && active) {
    event.preventDefault();
    // A row opened alone is the one chosen, unless it is one of several.
    if (!current.chosen.chosen.has(active)) setChosen(clickChoice(current.chosen, shownEntries(), active));
    open(active, true);
    return;
  } else if (event.key.toLowerCase() === 'a' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    setChosen(chooseAll(current.chosen, shownEntries()));
    return;
  } else {
    return;
  }
  event.preventDefault();
  const to = next === current_ ? active : entryOf(next);
  if (!to) return;
  moveTo(to);
  setChosen(moveChoice(current.chosen, shownEntries(), to, event.shiftKey));
}

// The list's row for the keys: the one chosen, else the first shown.
function onListFocus() {
  const { active, selected } = current;
  if (active && !rowOf(active).hidden) return;
  const start = selected && rows.has(selected) && !rowOf(selected).hidden ? selected
    : entryOf(visibleRow(list().firstElementChild, 1));
  moveTo(start || null);
}

/** @param {import('./state.js').SortBy} by */
function showSort(by) {
  for (const [name, button] of [['name', $('sort-name')], ['role', $('sort-role')]]) {
    /** @type {HTMLElement} */ (button).setAttribute('aria-pressed', String(name === by));
  }
}

function showOrder() {
  showSort(current.sortBy);
  list().append(...current.order.map(rowOf));
  if (current.active) rowOf(current.active).scrollIntoView({ block: 'nearest' });
}

function showFilter() {
  let shown = 0;
  for (const entry of current.order) {
    const row = rowOf(entry);
    row.hidden = !matches(entry, current.filterText);
    if (!row.hidden) shown += 1;
  }
  $('filter-count').textContent = filterCountText(current.filterText, shown, current.order.length);
}

export function setUpTable() {
  list().addEventListener('keydown', onListKey);
  list().addEventListener('focus', onListFocus);
  $('sort-name').addEventListener('click', () => sortBy('name'));
  $('sort-role').addEventListener('click', () => sortBy('role'));
  $('filter').addEventListener('input', (event) => setFilter(/** @type {HTMLInputElement} */ (event.target).value));
  $('back').addEventListener('click', backToList);
  listen('choice', () => {
    identities = new Map();
    clearTable();
  });
  listen('folder', () => {
    renderTable();
    countIdentities();
  });
  listen('entries', (added) => {
    addRows(added);
    countIdentities();
  });
  listen('entry', ({ entry, aspect }) => {
    renderRow(entry);
    if (aspect === 'loaded' || aspect === 'reloaded') countIdentities();
  });
  listen('selected', ({ previous }) => {
    if (previous !== current.selected) {
      renderRow(previous);
      renderRow(current.selected);
    }
    renderTable();
  });
  listen('active', showActive);
  listen('chosen', showChosen);
  listen('gone', removeRows);
  listen('order', showOrder);
  listen('filter', showFilter);
}
