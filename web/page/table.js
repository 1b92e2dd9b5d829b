// @ts-check
// The list of scripts: one row per script, with its path, role, and how Save
// keeps it or why it cannot. The list is one tab stop (a listbox): the arrow
// keys move through it, Enter or Space opens the script; Shift and Ctrl
// choose several rows (see selection.js), for a step on all of them. Only
// the rows in sight, and a margin either side, are in the document, and the
// padding of their box stands for the others; so a folder of thousands
// costs what a few screens of it do.
import { captionText, filterCountText, otherFilesText } from './captions.js';
import { $ } from './dom.js';
import { matches } from './filter.js';
import { inPlace } from './files.js';
import { chooseAll, click as clickChoice, moveTo as moveChoice } from './selection.js';
import {
  current, listen, select, setActive, setChosen, setFilter, sortBy,
} from './state.js';
import {
  identityCounts, identityText, roleText, saveText, sharedText, unsaveableText,
} from './words.js';

/** @typedef {import('./state.js').Entry} Entry */

// The width under which the details take the screen (as in the styles).
const kNarrow = '(max-width: 60rem)';

/** @type {WeakMap<Entry, HTMLElement>} */
const rows = new WeakMap();
/** @type {WeakMap<Element, Entry>} */
const rowEntries = new WeakMap();

const list = () => $('files');
// The rows in the document, inside the list; its padding stands for the others.
const rowsBox = () => $('rows');

/** @param {Entry} entry */
const rowOf = (entry) => /** @type {HTMLElement} */ (rows.get(entry));

// The scripts listed with each identity, counted once a folder is read or
// entries come or go, and kept as each entry changes: `countedAs` holds the
// identity each entry was counted under, so that a step on thousands of rows
// costs one change each, not a count of all.
/** @type {Map<string, number>} */
let identities = new Map();
/** @type {WeakMap<Entry, string>} */
let countedAs = new WeakMap();
let counted = false;

/** @param {Element | null} row */
const entryOf = (row) => (row ? rowEntries.get(row) || null : null);

// The entries the filter lets through, in order; the place of each in it;
// the rows' heights as last laid out, and the height of one not yet laid out.
/** @type {Entry[]} */
let shown = [];
/** @type {Map<Entry, number>} */
let places = new Map();
/** @type {WeakMap<Entry, number>} */
const heights = new WeakMap();
let usualHeight = 26;
// The first and the end of the rows in the document.
let drawn = { first: 0, end: 0 };
// Rows drawn beyond those in sight, either side.
const kMarginRows = 40;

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
  shown = [];
  places = new Map();
  list().scrollTop = 0;
  drawRows();
  renderTable();
}

// The entries shown, after a change of the entries, the order or the filter.
function showEntries() {
  shown = current.order.filter((entry) => matches(entry, current.filterText));
  places = new Map(shown.map((entry, index) => [entry, index]));
  $('filter-count').textContent = filterCountText(current.filterText, shown.length, current.order.length);
  drawRows();
}

/** @param {Entry} entry */
const heightOf = (entry) => heights.get(entry) || usualHeight;

/** The top of the row at `index`, from the top of the list's content. @param {number} index */
function offsetOf(index) {
  let top = 0;
  for (let i = 0; i < index; ++i) top += heightOf(shown[i]);
  return top;
}

/**
 * The padding of the rows' box stands for the rows before and after those
 * in the document, so that the list's scroll height is theirs all.
 * @param {number} first @param {number} end
 */
function standFor(first, end) {
  let after = 0;
  for (let i = end; i < shown.length; ++i) after += heightOf(shown[i]);
  rowsBox().style.paddingTop = `${offsetOf(first)}px`;
  rowsBox().style.paddingBottom = `${after}px`;
}

// Puts the rows in sight, and a margin either side, in the document.
function drawRows() {
  const box = list();
  const top = box.scrollTop;
  const bottom = top + Math.max(box.clientHeight, usualHeight);
  let first = 0;
  let offset = 0;
  while (first < shown.length && offset + heightOf(shown[first]) <= top) offset += heightOf(shown[first++]);
  let end = first;
  let reach = offset;
  while (end < shown.length && reach < bottom) reach += heightOf(shown[end++]);
  first = Math.max(0, first - kMarginRows);
  end = Math.min(shown.length, end + kMarginRows);
  drawn = { first, end };
  const parts = [];
  for (let i = first; i < end; ++i) {
    const entry = shown[i];
    if (!rows.has(entry)) makeRow(entry);
    const row = rowOf(entry);
    row.children[3].textContent = sharedText(entry, identities);
    row.setAttribute('aria-posinset', String(i + 1));
    row.setAttribute('aria-setsize', String(shown.length));
    parts.push(row);
  }
  rowsBox().replaceChildren(...parts);
  standFor(first, end);
  measure(parts);
  showActive({ previous: null });
}

/**
 * Keeps the heights the rows took, for the padding that stands for the
 * others.
 * @param {HTMLElement[]} drawnRows
 */
function measure(drawnRows) {
  let changed = false;
  for (const row of drawnRows) {
    const entry = entryOf(row);
    const height = row.offsetHeight;
    if (!entry || height === 0) continue;
    if (heights.get(entry) !== height) changed = true;
    heights.set(entry, height);
  }
  if (drawnRows.length > 0 && drawnRows[0].offsetHeight > 0) usualHeight = drawnRows[0].offsetHeight;
  if (changed) standFor(drawn.first, drawn.end);
}

/**
 * Scrolls the list so that the entry's row is in sight, and draws it.
 * @param {Entry} entry
 */
function scrollToEntry(entry) {
  const index = places.get(entry);
  if (index === undefined) return;
  const box = list();
  const top = offsetOf(index);
  const bottom = top + heightOf(entry);
  if (top < box.scrollTop) box.scrollTop = top;
  else if (bottom > box.scrollTop + box.clientHeight) box.scrollTop = bottom - box.clientHeight;
  drawRows();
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
    setChosen(clickChoice(current.chosen, shown, entry, keys));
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

// Entries taken off the list: the rows are drawn again without them.
function removeRows() {
  showEntries();
  countIdentities();
  renderTable();
}

// Counts the identities anew and shows the drawn rows', unless a folder is
// still being read: then once it is read.
function countIdentities() {
  counted = !current.folder.reading;
  if (!counted) return;
  identities = identityCounts(current.entries);
  countedAs = new WeakMap(current.entries.map((entry) => [entry, identityText(entry)]));
  showShared();
}

/**
 * Counts the entry under its identity now, if that changed, and shows the
 * drawn rows' counts again.
 * @param {Entry} entry
 */
function recountEntry(entry) {
  if (!counted) return;
  const before = countedAs.get(entry);
  const now = identityText(entry);
  if (before === now) return;
  if (before) {
    const count = (identities.get(before) || 1) - 1;
    if (count > 0) identities.set(before, count);
    else identities.delete(before);
  }
  if (now) identities.set(now, (identities.get(now) || 0) + 1);
  countedAs.set(entry, now);
  showShared();
}

// Rows not drawn show their counts when drawn again.
function showShared() {
  for (let i = drawn.first; i < drawn.end; ++i) {
    const row = rows.get(shown[i]);
    if (row) row.children[3].textContent = sharedText(shown[i], identities);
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
    // The list was out of the layout, which forgets its scroll: the row goes
    // back to where it was in the list's view.
    const index = places.get(listPlace.entry);
    if (index !== undefined) {
      list().scrollTop = offsetOf(index) - listPlace.top;
      drawRows();
      // Rows drawn anew may have other heights than those estimated.
      list().scrollTop += offsetInList(listPlace.entry) - listPlace.top;
      drawRows();
    }
    listPlace = null;
  }
  list().focus({ preventScroll: true });
}

// ---- the keys of the list ---------------------------------------------------------------

/**
 * The row the keys are on, shown and named for assistive technology.
 * @param {Entry | null} entry @param {boolean} [scroll]
 */
function moveTo(entry, scroll = true) {
  setActive(entry);
  if (entry && scroll) scrollToEntry(entry);
}

/**
 * Marks the active row, and names it as the list's active descendant while
 * it is in the document.
 * @param {{ previous: Entry | null }} change
 */
function showActive({ previous }) {
  if (previous && rows.has(previous)) rowOf(previous).classList.remove('active');
  const entry = current.active;
  const row = entry && rows.has(entry) ? rowOf(entry) : null;
  if (!row || !row.isConnected) {
    list().removeAttribute('aria-activedescendant');
    return;
  }
  row.classList.add('active');
  list().setAttribute('aria-activedescendant', row.id);
}

function rowsPerPage() {
  return Math.max(1, Math.floor(list().clientHeight / usualHeight) - 1);
}

/** @param {KeyboardEvent} event */
function onListKey(event) {
  const active = current.active;
  const at = active ? places.get(active) : undefined;
  const last = shown.length - 1;
  /** @type {number | undefined} */
  let next;
  if (event.key === 'ArrowDown') next = at === undefined ? 0 : Math.min(last, at + 1);
  else if (event.key === 'ArrowUp') next = at === undefined ? last : Math.max(0, at - 1);
  else if (event.key === 'Home') next = 0;
  else if (event.key === 'End') next = last;
  else if (event.key === 'PageDown') next = at === undefined ? 0 : Math.min(last, at + rowsPerPage());
  else if (event.key === 'PageUp') next = at === undefined ? 0 : Math.max(0, at - rowsPerPage());
  else if ((event.key === 'Enter' || event.key === ' ') && active && at !== undefined) {
    event.preventDefault();
    // A row opened alone is the one chosen, unless it is one of several.
    if (!current.chosen.chosen.has(active)) setChosen(clickChoice(current.chosen, shown, active));
    open(active, true);
    return;
  } else if (event.key.toLowerCase() === 'a' && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    setChosen(chooseAll(current.chosen, shown));
    return;
  } else {
    return;
  }
  event.preventDefault();
  if (next === undefined || next < 0) return;
  moveTo(shown[next]);
  setChosen(moveChoice(current.chosen, shown, shown[next], event.shiftKey));
}

// The list's row for the keys: the one chosen, else the first shown.
function onListFocus() {
  const { active, selected } = current;
  if (active && places.has(active)) return;
  const start = selected && places.has(selected) ? selected : shown[0];
  moveTo(start || null, false);
}

/** @param {import('./state.js').SortBy} by */
function showSort(by) {
  for (const [name, button] of [['name', $('sort-name')], ['role', $('sort-role')]]) {
    /** @type {HTMLElement} */ (button).setAttribute('aria-pressed', String(name === by));
  }
}

function showOrder() {
  showSort(current.sortBy);
  showEntries();
  if (current.active) scrollToEntry(current.active);
}

export function setUpTable() {
  list().addEventListener('keydown', onListKey);
  list().addEventListener('focus', onListFocus);
  list().addEventListener('scroll', () => requestAnimationFrame(drawRows), { passive: true });
  // A new width may wrap the rows anew; the padding that drawing sets
  // changes only the content box, which is not watched.
  let size = '';
  new ResizeObserver(([change]) => {
    const [box] = change.borderBoxSize;
    const now = `${box.inlineSize}x${box.blockSize}`;
    if (now === size) return;
    size = now;
    drawRows();
  }).observe(list(), { box: 'border-box' });
  $('sort-name').addEventListener('click', () => sortBy('name'));
  $('sort-role').addEventListener('click', () => sortBy('role'));
  $('filter').addEventListener('input', (event) => setFilter(/** @type {HTMLInputElement} */ (event.target).value));
  $('back').addEventListener('click', backToList);
  listen('choice', () => {
    identities = new Map();
    counted = false;
    clearTable();
  });
  listen('folder', () => {
    renderTable();
    if (counted === current.folder.reading) countIdentities();
  });
  listen('entries', () => {
    showEntries();
    renderTable();
    countIdentities();
  });
  listen('entry', ({ entry, aspect }) => {
    renderRow(entry);
    if (aspect !== 'progress') recountEntry(entry);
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
  listen('filter', showEntries);
}
