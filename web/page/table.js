// ---- the list of scripts -------------------------------------------------------------
// One row per script: its path, role, and how Save keeps it or why it
// cannot. The list is one tab stop (a listbox): the arrow keys move through
// it, Enter or Space opens the script. The browser lays out only the rows in
// sight (content-visibility), so a folder of thousands costs what a screen
// of them does; its order and filter are this file's.

// Names in natural order: unit_101 before unit_1001.
const naturalOrder = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

// The entries in the order shown, the sort that gives it (none: files in the
// order they were chosen; a folder by name), the filter, and the row the
// arrow keys are on.
let order = [];
let sortBy = null;
let filterText = '';
let active = null;

// A path by its folders, then its name, each in natural order: the order in
// which a folder's files are found.
function byName(a, b) {
  const left = a.path.split('/');
  const right = b.path.split('/');
  for (let i = 0; i < Math.min(left.length, right.length); ++i) {
    const difference = naturalOrder.compare(left[i], right[i]);
    if (difference !== 0) return difference;
  }
  return left.length - right.length;
}

// By role, scripts without one last, then by name.
function byRole(a, b) {
  const left = roleText(a);
  const right = roleText(b);
  if (left !== right) return !left ? 1 : !right ? -1 : naturalOrder.compare(left, right) || (left < right ? -1 : 1);
  return byName(a, b);
}

const sorts = { name: byName, role: byRole };

// What went wrong with the file, as far as the page knows yet: '' when
// nothing did or nothing is known.
function known(entry) {
  if (entry.info) return entry.info;
  const head = entry.head;
  return head && (head.complete || head.state === 'not loaded') ? head : null;
}

function roleText(entry) {
  const found = entry.info || entry.head;
  return found && found.state !== 'not loaded' ? found.role || 'unknown' : '';
}

// Why a row cannot be saved, in a few words, or '' when it can, as far as
// is known.
function unsaveableText(entry) {
  if (entry.state === 'failed' && !entry.info) return 'no: unreadable';
  const found = known(entry);
  if (!found || found.loaded) return '';
  if (found.state === 'not loaded') return 'no: not a script';
  if (found.state === 'header only') return 'no: body not found';
  return 'no: body damaged';
}

function saveText(entry) {
  const why = unsaveableText(entry);
  if (why) return why;
  if (entry.state === 'waiting' || entry.state === 'loading') return '';
  return inPlace(entry) ? 'in place' : 'as a download';
}

function clearTable() {
  order = [];
  active = null;
  showSort(folder.reading ? 'name' : null);
  const list = $('files');
  list.replaceChildren();
  list.removeAttribute('aria-activedescendant');
  renderTable();
}

// The parts around the rows: shown for a folder or for several files.
function renderTable() {
  $('empty').hidden = entries.length > 0 || Boolean(folder.name) || folder.reading;
  $('files-area').hidden = entries.length < 2 && !folder.name && !folder.reading;
  document.body.classList.toggle('with-list', !$('files-area').hidden);
  $('files-caption').textContent = captionText();
  $('other-files').textContent = folder.reading ? '' : otherFilesText();
  const list = $('files');
  if (folder.reading) list.setAttribute('aria-busy', 'true');
  else list.removeAttribute('aria-busy');
  $('skip').hidden = !selected;
}

function captionText() {
  if (!folder.name && !folder.reading) return 'Chosen scripts';
  const where = folder.name ? `the folder ${folder.name}` : 'the folders';
  if (folder.reading) return `Scripts in ${where}`;
  if (entries.length === 0) return `${capitalised(where)} holds no compiled scripts.`;
  const unreadable = entries.filter((entry) => unsaveableText(entry) !== '').length;
  const scripts = entries.length === 1 ? '1 script' : `${count(entries.length)} scripts`;
  const them = entries.length === 1 ? 'it' : 'them';
  return `${capitalised(where)} holds ${scripts}${unreadable === 0 ? '' : `; ${count(unreadable)} of ${them} could not be read`}.`;
}

function capitalised(text) {
  return text[0].toUpperCase() + text.slice(1);
}

function otherFilesText() {
  if (folder.others === 0) return '';
  const files = folder.others === 1 ? '1 other file' : `${count(folder.others)} other files`;
  return `${files} not shown: they are not compiled scripts.`;
}

// Rows for new entries, each put in its place in the order; entries found in
// that order already go at the end.
function addRows(added) {
  const list = $('files');
  const compare = sorts[sortBy];
  for (const entry of added) {
    makeRow(entry);
    let at = order.length;
    if (compare && at > 0 && compare(order[at - 1], entry) > 0) {
      let low = 0;
      while (low < at) {
        const middle = (low + at) >> 1;
        if (compare(order[middle], entry) > 0) at = middle;
        else low = middle + 1;
      }
    }
    list.insertBefore(entry.row, at < order.length ? order[at].row : null);
    order.splice(at, 0, entry);
  }
  renderTable();
}

let rowIds = 0;

function makeRow(entry) {
  const row = document.createElement('div');
  row.setAttribute('role', 'option');
  row.id = `script-${++rowIds}`;
  row.className = 'row';
  entry.cells = ['name', 'role', 'save'].map((name) => {
    const cell = document.createElement('span');
    cell.className = name;
    if (name !== 'name') cell.dataset.label = name === 'role' ? 'Role' : 'Save';
    return cell;
  });
  row.append(...entry.cells);
  // The row pressed is the list's before the list takes focus, which would
  // otherwise bring the row chosen before into view under the pointer.
  row.addEventListener('mousedown', () => moveTo(entry, false));
  row.addEventListener('click', () => {
    moveTo(entry, false);
    open(entry);
  });
  entry.row = row;
  rowEntries.set(row, entry);
  fillRow(entry);
}

function fillRow(entry) {
  const { row, cells } = entry;
  cells[0].textContent = entry.path;
  cells[1].textContent = roleText(entry);
  cells[2].textContent = saveText(entry);
  row.dataset.state = entry.state;
  row.setAttribute('aria-selected', String(entry === selected));
  row.classList.toggle('partial', unsaveableText(entry) !== '');
  row.hidden = !matches(entry);
}

function renderRow(entry) {
  if (entry.row) fillRow(entry);
  if (!folder.reading && folder.name) $('files-caption').textContent = captionText();
}

function matches(entry) {
  return !filterText || entry.path.toLowerCase().includes(filterText) || roleText(entry).toLowerCase().includes(filterText);
}

// ---- choosing a row -------------------------------------------------------------------

// Shows the script's details where the modder is looking: beside the list on
// a wide window, in its place on a narrow one, where Back returns to the
// list as it was.
function open(entry, byKeyboard = false) {
  const narrow = window.matchMedia(kNarrow).matches;
  if (narrow && !document.body.classList.contains('details-open')) {
    listPlace = { window: window.scrollY, entry, top: offsetInList(entry) };
    document.body.classList.add('details-open');
  }
  reveal = { focus: byKeyboard && narrow };
  select(entry);
}

// The width under which the details take the screen (as in the styles).
const kNarrow = '(max-width: 60rem)';
// Where the list was when the details took its place: the window's scroll,
// and the row opened with its place in the list's view. Rows not yet laid
// out have an estimated height, so the row, not the list's scroll, is kept.
let listPlace = null;

function offsetInList(entry) {
  return entry.row.getBoundingClientRect().top - $('files').getBoundingClientRect().top;
}
// What to bring into view once the chosen script's details are shown.
let reveal = null;

function backToList() {
  document.body.classList.remove('details-open');
  if (listPlace) {
    window.scrollTo(0, listPlace.window);
    if (listPlace.entry.row.isConnected) $('files').scrollTop += offsetInList(listPlace.entry) - listPlace.top;
    listPlace = null;
  }
  $('files').focus({ preventScroll: true });
}

function select(entry) {
  if (entry !== selected) {
    const previous = selected;
    selected = entry;
    if (previous) renderRow(previous);
    renderRow(entry);
    renderTable();
    if (entry.state === 'read') {
      renderDetails();
      inspect(entry);
      return;
    }
    renderDetails();
    if (entry.state === 'done' || entry.state === 'failed') announceLoad(entry);
    openListing(entry);
  } else {
    renderDetails();
  }
}

// Brings the role picker (or, for a file without one, the details' name)
// into view once the details are there; by keyboard on a narrow window,
// focus goes to the details.
function revealDetails() {
  if (!reveal || !selected || $('details').dataset.state === 'loading') return;
  const { focus } = reveal;
  reveal = null;
  const heading = $('details-name');
  const picker = $('role');
  if (document.body.classList.contains('details-open')) heading.scrollIntoView({ block: 'start' });
  if (picker.offsetParent) picker.scrollIntoView({ block: 'nearest' });
  else heading.scrollIntoView({ block: 'nearest' });
  if (focus) heading.focus();
}

// ---- the keys of the list ---------------------------------------------------------------

function visibleRow(from, step) {
  let row = from;
  while (row && row.hidden) row = step > 0 ? row.nextElementSibling : row.previousElementSibling;
  return row;
}

// The entry of each row, for the keys.
const rowEntries = new WeakMap();

function entryOf(row) {
  return row ? rowEntries.get(row) : null;
}

// The row the keys are on, shown and named for assistive technology.
function moveTo(entry, scroll = true) {
  if (active && active.row) active.row.classList.remove('active');
  active = entry;
  const list = $('files');
  if (!entry) {
    list.removeAttribute('aria-activedescendant');
    return;
  }
  entry.row.classList.add('active');
  list.setAttribute('aria-activedescendant', entry.row.id);
  if (scroll) entry.row.scrollIntoView({ block: 'nearest' });
}

function rowsPerPage() {
  const list = $('files');
  const row = active ? active.row : list.firstElementChild;
  return Math.max(1, Math.floor(list.clientHeight / Math.max(1, row ? row.offsetHeight : 1)) - 1);
}

function onListKey(event) {
  const list = $('files');
  const current = active && !active.row.hidden ? active.row : null;
  let next = null;
  if (event.key === 'ArrowDown') next = current ? visibleRow(current.nextElementSibling, 1) : visibleRow(list.firstElementChild, 1);
  else if (event.key === 'ArrowUp') next = current ? visibleRow(current.previousElementSibling, -1) : visibleRow(list.lastElementChild, -1);
  else if (event.key === 'Home') next = visibleRow(list.firstElementChild, 1);
  else if (event.key === 'End') next = visibleRow(list.lastElementChild, -1);
  else if (event.key === 'PageDown' || event.key === 'PageUp') {
    const step = event.key === 'PageDown' ? 1 : -1;
    next = current;
    for (let moved = 0, row = current; row && moved < rowsPerPage(); ++moved) {
      row = visibleRow(step > 0 ? row.nextElementSibling : row.previousElementSibling, step);
      if (row) next = row;
    }
  } else if ((event.key === 'Enter' || event.key === ' ') && active) {
    event.preventDefault();
    open(active, true);
    return;
  } else {
    return;
  }
  event.preventDefault();
  if (next) moveTo(next === current ? active : entryOf(next));
}

// The list's row for the keys: the one chosen, else the first shown.
function onListFocus() {
  if (active && !active.row.hidden) return;
  const start = selected && selected.row && !selected.row.hidden ? selected : entryOf(visibleRow($('files').firstElementChild, 1));
  moveTo(start || null);
}

function sortRows(by) {
  showSort(by);
  order.sort(sorts[by]);
  $('files').append(...order.map((entry) => entry.row));
  if (active) active.row.scrollIntoView({ block: 'nearest' });
}

function showSort(by) {
  sortBy = by;
  for (const [name, button] of [['name', $('sort-name')], ['role', $('sort-role')]]) {
    button.setAttribute('aria-pressed', String(name === by));
  }
}

function filterRows(text) {
  filterText = text.trim().toLowerCase();
  let shown = 0;
  for (const entry of order) {
    entry.row.hidden = !matches(entry);
    if (!entry.row.hidden) shown += 1;
  }
  $('filter-count').textContent = filterText ? `${count(shown)} of ${count(order.length)} shown` : '';
}

function setUpTable() {
  const list = $('files');
  list.addEventListener('keydown', onListKey);
  list.addEventListener('focus', onListFocus);
  $('sort-name').addEventListener('click', () => sortRows('name'));
  $('sort-role').addEventListener('click', () => sortRows('role'));
  $('filter').addEventListener('input', (event) => filterRows(event.target.value));
  $('back').addEventListener('click', backToList);
}
