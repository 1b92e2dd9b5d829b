// The page: takes scripts from its buttons, its pickers or a drop, hands them
// to the workers and shows what comes back. Everything about the format is
// the library's, in the workers; this script only renders.

// Files from this size up show how far reading has got.
const kProgressFrom = 2 * 1024 * 1024;
// Files whose name says they are scripts: listed from a folder even when they
// do not load, with the reason.
const kScriptExtension = /\.qcs$/i;

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder();

// ---- files and their state ----------------------------------------------------

// One entry per chosen file: where it came from (see files.js) and what the
// loader has said about it so far.
let entries = [];
let selected = null;
// The folder the files came from ('' for files), and how many of its files
// are not scripts.
let folder = { name: '', others: 0 };
// Loads and saves scripts; the other keeps the listing in view.
let loader = null;
let lister = null;
// The roles that a setting option selects ({ role, option }), from the library.
let roles = [];

// A new choice replaces the files shown, and the work on the old ones stops.
function chooseFiles(sources, from = { name: '', others: 0 }) {
  loader.cancelAll();
  closeListing();
  showNotice('');
  folder = from;
  entries = sources.map(({ file, handle, path }) => ({
    file, handle, path, state: 'waiting', info: null, reason: '', progress: null, saveStatus: '',
  }));
  selected = entries[0] || null;
  renderTable();
  renderDetails();
  for (const entry of entries) inspect(entry);
}

// A folder lists the files in which the library finds a script's header, and
// those named as scripts; the others are only counted. The library looks at
// each file's first bytes only.
async function chooseFolder(name, sources) {
  loader.cancelAll();
  closeListing();
  const scripts = [];
  let looked = 0;
  const lookedText = () => `Looking for scripts in ${name || 'the folder'}: ${looked} of ${sources.length} files …`;
  showProgress(lookedText(), looked, sources.length);
  for (const candidate of sources) {
    let script = false;
    const reply = await loader.request({ kind: 'probe', file: candidate.file }, (message) => {
      if (message.kind === 'probed') script = message.script;
    });
    if (reply.kind === 'cancelled') return;
    looked += 1;
    showProgress(lookedText(), looked, sources.length);
    // A file that cannot be read is listed, to say so.
    if (reply.kind === 'failed' || script || kScriptExtension.test(candidate.path)) scripts.push(candidate);
  }
  showProgress('');
  chooseFiles(scripts, { name, others: sources.length - scripts.length });
}

async function inspect(entry) {
  const reply = await loader.request({ kind: 'inspect', file: entry.file }, (message) => {
    if (message.kind === 'progress') {
      entry.state = 'loading';
      entry.progress = message;
      renderProgress();
      renderRow(entry);
      if (entry === selected) renderStatus();
    } else if (message.kind === 'loaded') {
      entry.info = message;
    }
  });
  if (reply.kind === 'cancelled') return;
  entry.progress = null;
  entry.state = reply.kind === 'done' ? 'done' : 'failed';
  entry.reason = reply.gone ? kChooseAgain : reply.reason || '';
  renderProgress();
  renderRow(entry);
  if (entry === selected) {
    renderDetails();
    announceLoad(entry);
    openListing(entry);
  }
}

// Reads the file again from `file` (what is on disk now) and shows it as it
// is, without clearing the view in the meantime: after a save, and when the
// file changed behind the page's back.
async function refresh(entry, file) {
  entry.file = file;
  entry.chosen = '';
  let info = null;
  const reply = await loader.request({ kind: 'inspect', file }, (message) => {
    if (message.kind === 'loaded') info = message;
  });
  if (reply.kind === 'cancelled') return;
  entry.info = info;
  entry.state = reply.kind === 'done' ? 'done' : 'failed';
  entry.reason = reply.gone ? kChooseAgain : reply.reason || '';
  renderRow(entry);
  if (entry === selected) {
    renderDetails();
    openListing(entry);
  }
}

// ---- progress -------------------------------------------------------------------

const kStageTexts = { reading: 'Reading', loading: 'Decoding' };

// The file whose progress the bar shows: a large one the loader is at work on.
function progressEntry() {
  return entries.find((candidate) => candidate.progress && candidate.file.size >= kProgressFrom);
}

// The bar and its text, or none when `text` is empty; no amount makes the
// bar one that says only that work goes on.
function showProgress(text, done = 0, total = 0) {
  $('progress-area').hidden = !text;
  const bar = $('progress');
  if (total > 0) {
    bar.max = total;
    bar.value = done;
  } else {
    bar.removeAttribute('value');
  }
  $('progress-text').textContent = text;
}

function renderProgress() {
  const entry = progressEntry();
  if (!entry) showProgress('');
  else showProgress(`${progressText(entry)}${amountText(entry)} …`, entry.progress.done, entry.progress.total);
}

// What the loader is doing with the file, or '' when it is not at work on it.
function progressText(entry) {
  return entry.progress ? `${kStageTexts[entry.progress.stage]} ${entry.path}` : '';
}

function amountText(entry) {
  const { done, total } = entry.progress;
  return total > 0 ? `: ${sizeText(done)} of ${sizeText(total)}` : '';
}

function sizeText(bytes) {
  if (bytes < 1024) return `${bytes} bytes`;
  if (bytes < 1048576) return `${(bytes / 1024).toFixed(1)} KiB`;
  return `${(bytes / 1048576).toFixed(1)} MiB`;
}

function showNotice(text) {
  $('notice').textContent = text;
}

// ---- wiring -------------------------------------------------------------------------------

function setUp() {
  const workerSource = $('worker-source').textContent;
  // The lister compiles its module once the loader has, not beside it, so
  // the page is ready for a file as soon as it can be.
  loader = new Library(workerSource, (ready) => {
    $('version').textContent = `library ${ready.version}`;
    if (roles.length === 0) {
      roles = ready.roles;
      if (selected) renderRoles();
    }
    lister = lister || new Library(workerSource, () => {}, true);
    document.body.dataset.ready = 'true';
  });
  // The pickers where the browser can write a file back; the file button,
  // whose files can only be downloaded, everywhere.
  $('open-buttons').hidden = !canWriteInPlace;
  $('open-files').addEventListener('click', () => pick(() => window.showOpenFilePicker({ multiple: true })));
  $('open-folder').addEventListener('click', () => pick(() => window.showDirectoryPicker({ mode: 'readwrite' })));
  $('file').addEventListener('change', (event) => {
    if (event.target.files.length > 0) chooseFiles(Array.from(event.target.files, (file) => source(file)));
  });
  // Anywhere in the window; enter and leave come in pairs for each element
  // crossed, so the count says whether a drag is still over the page.
  let dragDepth = 0;
  const dragging = (on) => document.body.classList.toggle('dragging', on);
  document.addEventListener('dragenter', (event) => {
    event.preventDefault();
    dragDepth += 1;
    dragging(true);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    dragging(true);
  });
  document.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) dragging(false);
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dragDepth = 0;
    dragging(false);
    if (event.dataTransfer.files.length > 0) openDrop(event.dataTransfer);
  });
  $('role').addEventListener('change', () => {
    if (selected) selected.chosen = $('role').value;
    renderSaveButton();
  });
  $('save').addEventListener('click', saveWithRole);
  $('save-listing').addEventListener('click', saveListing);
  $('listing-view').addEventListener('scroll', () => requestAnimationFrame(renderVisibleLines), { passive: true });
  new ResizeObserver(() => renderVisibleLines()).observe($('listing-view'));
}

setUp();
