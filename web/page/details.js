// @ts-check
// The details of the script in view, its role picker and Save, and the one
// announcement a load makes.
import { onTheBar, progressText } from './amounts.js';
import { $ } from './dom.js';
import { canWriteInPlace, inPlace } from './files.js';
import { renderListing } from './listing.js';
import { saveWithRole } from './saving.js';
import { current, listen, takeReveal, updateEntry } from './state.js';
import { announcement, currentOption, plainSentence, saveWayText, warningLine } from './words.js';

/** @typedef {import('./state.js').Entry} Entry */

const memoryLimit = () => $('details').dataset.memoryLimit || '';
const picker = () => $('role', HTMLSelectElement);
const saveButton = () => $('save', HTMLButtonElement);

/**
 * Read by a screen reader once a file is in view. Amounts and stages are on
 * the screen only.
 * @param {Entry} entry
 */
function announceLoad(entry) {
  $('announcer').textContent = announcement(entry, memoryLimit());
}

function renderStatus() {
  const entry = current.selected;
  if (!entry) return;
  $('details-status').textContent = entry.progress && entry !== onTheBar(current.progressing) ? `${progressText(entry)} …` : '';
}

function renderDetails() {
  const details = $('details');
  const entry = current.selected;
  details.hidden = !entry;
  if (!entry) return;
  // The header of a file too big to load is shown once the load has failed.
  const info = entry.state === 'done' || entry.state === 'failed' ? entry.info : null;
  $('details-name').textContent = entry.path;
  renderStatus();
  $('plain').textContent = plainSentence(entry, memoryLimit());
  $('report').replaceChildren(...reportLines(info ? info.report : ''));
  $('warning').textContent = warningLine(entry.name, info);
  $('failure').textContent = entry.state === 'failed' ? `error: ${entry.name}: ${entry.reason}` : '';
  $('limit').hidden = !(entry.state === 'failed' && entry.reason === 'out of memory');
  $('role-name').textContent = info ? info.role || '(none)' : '';
  $('id').textContent = info ? info.idText || '(none)' : '';
  $('hexid').textContent = info ? info.idHex || '(none)' : '';
  $('save-way').textContent = saveWayText(entry, inPlace(entry), canWriteInPlace);
  renderSaveStatus(entry);
  details.dataset.state = entry.state === 'failed' ? 'failed' : entry.state === 'done' ? 'complete' : 'loading';
  // A file that is no script has no header to report and no role to pick.
  details.dataset.info = info && info.state !== 'not loaded' ? 'some' : 'none';
  if (info && info.loaded) details.dataset.loaded = '';
  else delete details.dataset.loaded;
  renderRoles();
  renderListing();
  revealDetails();
}

/**
 * A live region: written only when it changes, or it is read out again.
 * @param {Entry} entry
 */
function renderSaveStatus(entry) {
  if ($('save-status').textContent !== entry.saveStatus) $('save-status').textContent = entry.saveStatus;
}

/**
 * The report's lines, a rule (a line of one repeated mark) kept on one line
 * however narrow the screen; the text stays the tool's, byte for byte.
 * @param {string} report
 */
function reportLines(report) {
  return report.split(/(?<=\n)/).filter(Boolean).map((line) => {
    const part = document.createElement('span');
    if (/^(.)\1{3,}\n?$/.test(line)) part.className = 'rule';
    part.textContent = line;
    return part;
  });
}

// Brings the role picker (or, for a file without one, the details' name)
// into view once the details are there; by keyboard on a narrow window,
// focus goes to the details.
function revealDetails() {
  if (!current.selected || $('details').dataset.state === 'loading') return;
  const reveal = takeReveal();
  if (!reveal) return;
  const heading = $('details-name');
  if (document.body.classList.contains('details-open')) heading.scrollIntoView({ block: 'start' });
  if (picker().offsetParent) picker().scrollIntoView({ block: 'nearest' });
  else heading.scrollIntoView({ block: 'nearest' });
  if (reveal.focus) heading.focus();
}

// ---- another role ---------------------------------------------------------------------

/**
 * The picker names each role, marking the one the script has; the command
 * line's option for the one picked is beside it.
 * @param {Entry} entry
 */
function fillPicker(entry) {
  const now = currentOption(current.roles, entry);
  picker().replaceChildren(...current.roles.map(({ role, option }) => {
    const item = document.createElement('option');
    item.value = option;
    item.textContent = option === now ? `${role} (now)` : role;
    return item;
  }));
}

/** @param {Entry} entry */
function loadedWhole(entry) {
  return Boolean(entry.info && entry.info.loaded && entry.state === 'done');
}

// The picker starts on the script's role, or on none; Save waits for another.
function renderRoles() {
  const entry = current.selected;
  if (!entry) return;
  fillPicker(entry);
  const chosen = entry.chosen || currentOption(current.roles, entry);
  if (chosen) picker().value = chosen;
  else picker().selectedIndex = -1;
  picker().disabled = !loadedWhole(entry);
  renderSaveButton();
}

function renderSaveButton() {
  const entry = current.selected;
  if (!entry) return;
  const chosen = picker().value;
  saveButton().disabled = !loadedWhole(entry) || !chosen || chosen === currentOption(current.roles, entry);
  // Busy rather than disabled while saving, so that focus stays on it.
  saveButton().setAttribute('aria-disabled', String(Boolean(entry.saving)));
  const option = document.createElement('code');
  option.textContent = chosen;
  $('role-option').replaceChildren(...(chosen ? ['On the command line: ', option] : []));
}

async function onSave() {
  const entry = current.selected;
  const option = picker().value;
  if (!entry || entry.saving || !option || option === currentOption(current.roles, entry)) return;
  // The browser may take focus from Save once it is disabled; it goes to the
  // picker then, where the next role is chosen.
  const focused = document.activeElement === saveButton();
  // The load's announcement would tell the old role; the status below tells
  // what follows. Emptying a live region is not read out.
  $('announcer').textContent = '';
  await saveWithRole(entry, option);
  if (entry === current.selected && focused && saveButton().disabled) picker().focus();
}

export function setUpDetails() {
  picker().addEventListener('change', () => {
    const entry = current.selected;
    if (entry) updateEntry(entry, { chosen: picker().value }, 'quiet');
    renderSaveButton();
  });
  saveButton().addEventListener('click', onSave);
  listen('choice', renderDetails);
  listen('selected', ({ previous }) => {
    renderDetails();
    const entry = current.selected;
    if (entry && entry !== previous && (entry.state === 'done' || entry.state === 'failed')) announceLoad(entry);
  });
  listen('entry', ({ entry, aspect }) => {
    if (entry !== current.selected) return;
    if (aspect === 'progress') renderStatus();
    else if (aspect === 'save') {
      renderSaveStatus(entry);
      renderSaveButton();
    } else {
      renderDetails();
      if (aspect === 'loaded') announceLoad(entry);
    }
  });
  listen('ready', () => {
    if (current.selected) renderRoles();
  });
}
