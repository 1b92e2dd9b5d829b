// @ts-check
// The bar for the chosen rows: one role for all of them in one step, saved
// in place or kept as copies for the zip, with how far it has got and a
// line for each script that failed; the zip of the copies; Undo of the last
// save, one script or several.
import { $ } from './dom.js';
import { download, inPlace, writeOver } from './files.js';
import { refresh } from './loading.js';
import { saveInPlace, saveWithRole } from './saving.js';
import { chosenShown } from './selection.js';
import { eachOf, givenLines, giveText, givingText } from './several.js';
import { current, keepCopy, listen, pushUndo, shownEntries, takeUndo } from './state.js';
import { undoLines, undoSaves } from './undo.js';
import { unsaveableText } from './words.js';
import { zipName, zipOf } from './zip.js';

/** @typedef {import('./state.js').Entry} Entry */
/** @typedef {import('./undo.js').Saved} Saved */

/** The chosen rows the filter shows, in their order on screen. */
const chosenEntries = () => chosenShown(current.chosen, shownEntries());

/** @param {string} option */
const roleName = (option) => (current.roles.find((role) => role.option === option) || { role: '' }).role;

/**
 * Fills `element` with the lines: the first in a paragraph, the others as a list.
 * @param {HTMLElement} element @param {string[]} lines
 */
function showLines(element, [first, ...rest]) {
  const paragraph = document.createElement('p');
  paragraph.textContent = first;
  const list = document.createElement('ul');
  for (const line of rest) list.append(Object.assign(document.createElement('li'), { textContent: line }));
  element.replaceChildren(paragraph, ...(rest.length > 0 ? [list] : []));
}

let giving = false;

function renderBar() {
  const chosen = chosenEntries();
  $('several').hidden = chosen.length < 2 && !giving;
  const option = $('several-role', HTMLSelectElement).value;
  const button = $('give-role', HTMLButtonElement);
  button.textContent = giveText(chosen.length, roleName(option));
  button.disabled = giving || !option || chosen.length < 2;
}

function renderRoles() {
  const picker = $('several-role', HTMLSelectElement);
  if (picker.options.length > 1) return;
  for (const { role, option } of current.roles) picker.append(new Option(`${role} (${option})`, option));
}

function renderZip() {
  const button = $('download-zip', HTMLButtonElement);
  const count = current.copies.size;
  button.hidden = count < 2;
  button.textContent = `Download the ${count} saved copies as ${zipName(current.folder.name)}`;
}

function renderUndo() {
  $('undo').hidden = current.undoSteps.length === 0;
}

/**
 * Gives the chosen scripts the role, those saved in place in batches the
 * loader works through, the copies a few at a time; `progress` hears how
 * many are done.
 * @param {Entry[]} entries @param {string} option @param {Saved[]} step
 * @param {(done: number) => void} progress
 * @returns {Promise<string[]>} one line per script that failed, in the entries' order, naming it and why
 */
async function giveAll(entries, option, step, progress) {
  /** @type {Map<Entry, string>} */
  const why = new Map();
  let done = 0;
  /** @param {Entry} entry @param {Saved | null} saved */
  const ended = (entry, saved) => {
    if (saved) step.push(saved);
    else why.set(entry, entry.saveStatus);
    progress(++done);
  };
  /** @type {Entry[]} */
  const here = [];
  /** @type {Entry[]} */
  const copies = [];
  for (const entry of entries) {
    const unsaveable = unsaveableText(entry);
    if (unsaveable) {
      why.set(entry, `${entry.path}: ${unsaveable.replace(/^no: /, '')}`);
      progress(++done);
    } else (inPlace(entry) ? here : copies).push(entry);
  }
  const [, copiesFailed] = await Promise.all([
    saveInPlace(here, option, false, ended),
    eachOf(copies, async (entry) => {
      const saved = await saveWithRole(entry, option, false);
      if (saved) step.push(saved);
      return saved ? '' : entry.saveStatus;
    }, () => progress(++done)),
  ]);
  for (const { item, why: line } of copiesFailed) why.set(item, line);
  return entries.flatMap((entry) => (why.has(entry) ? [/** @type {string} */ (why.get(entry))] : []));
}

async function giveRole() {
  const entries = chosenEntries();
  const { choice } = current;
  const option = $('several-role', HTMLSelectElement).value;
  if (giving || entries.length < 2 || !option) return;
  giving = true;
  renderBar();
  const status = $('several-status');
  $('several-failures').replaceChildren();
  status.textContent = givingText(0, entries.length);
  /** @type {Saved[]} */
  const step = [];
  try {
    const failed = await giveAll(entries, option, step, (done) => { status.textContent = givingText(done, entries.length); });
    const [first, ...lines] = givenLines(entries.length, failed, entries.every(inPlace));
    status.textContent = first;
    $('several-failures').replaceChildren(...lines.map((line) => Object.assign(document.createElement('li'),
      { textContent: line })));
  } finally {
    // Saves of a folder no longer open are not the new one's to undo.
    if (step.length > 0 && current.choice === choice) pushUndo(step);
    giving = false;
    renderBar();
  }
}

/**
 * Where the saves of `entries` are: on disk, or the page's copies.
 * @param {Map<string, Entry>} entries by path
 * @returns {import('./undo.js').Place}
 */
function placeOf(entries) {
  /** @param {string} key */
  const entryOf = (key) => {
    const entry = entries.get(key);
    if (!entry) throw new Error('it is no longer in the folder');
    return entry;
  };
  return {
    read: async (key) => {
      const entry = entryOf(key);
      if (entry.handle && inPlace(entry)) return new Uint8Array(await (await entry.handle.getFile()).arrayBuffer());
      const copy = current.copies.get(key);
      if (!copy) throw new Error('the page holds no copy of it');
      return copy;
    },
    write: async (key, bytes) => {
      const entry = entryOf(key);
      if (entry.handle && inPlace(entry)) await writeOver(entry.handle, bytes);
      else keepCopy(key, bytes);
    },
  };
}

async function undo() {
  const step = takeUndo();
  if (!step) return;
  const button = $('undo', HTMLButtonElement);
  button.disabled = true;
  const status = $('undo-status');
  status.textContent = `Undoing ${step.length === 1 ? step[0].key : `${step.length} scripts`} …`;
  const entries = new Map(current.entries.map((entry) => [entry.path, entry]));
  try {
    const result = await undoSaves(step, placeOf(entries));
    // The page shows each file as it is now: the original again, or what
    // changed it in between; then says how the undo went.
    for (const saved of step) {
      const entry = entries.get(saved.key);
      if (!entry) continue;
      const { handle } = entry;
      // One gone since is said in the lines below.
      if (handle && inPlace(entry)) await handle.getFile().then((file) => refresh(entry, file), () => {});
      else if (result.undone.includes(saved.key)) {
        keepCopy(saved.key, null);
        await refresh(entry, new File([/** @type {Uint8Array<ArrayBuffer>} */ (saved.before)], entry.name));
      }
    }
    showLines(status, undoLines(result));
  } finally {
    button.disabled = false;
  }
}

function downloadZip() {
  const copies = [...current.copies].map(([path, bytes]) => ({ path, bytes }));
  download(/** @type {Uint8Array<ArrayBuffer>} */ (zipOf(copies, new Date())), zipName(current.folder.name), 'application/zip');
}

export function setUpSeveral() {
  $('several-role').addEventListener('change', renderBar);
  $('give-role').addEventListener('click', giveRole);
  $('undo').addEventListener('click', undo);
  $('download-zip').addEventListener('click', downloadZip);
  listen('chosen', renderBar);
  listen('filter', renderBar);
  listen('ready', renderRoles);
  listen('copies', renderZip);
  listen('undo', renderUndo);
  listen('choice', () => {
    $('several-status').textContent = '';
    $('several-failures').replaceChildren();
    $('undo-status').replaceChildren();
    renderBar();
    renderZip();
    renderUndo();
  });
}
