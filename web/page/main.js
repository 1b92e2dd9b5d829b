// The page: takes scripts from its buttons, its pickers or a drop, hands them
// to the workers and shows what comes back. Everything about the format is
// the library's, in the workers; this script only renders.

// Files from this size up show how far reading has got.
const kProgressFrom = 2 * 1024 * 1024;
// Files of a folder whose first bytes the loader reads in one request.
const kHeadBatch = 64;
// Files whose name says they are scripts: listed from a folder even when they
// do not load, with the reason.
const kScriptExtension = /\.qcs$/i;

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder();

// ---- files and their state ----------------------------------------------------

// One entry per script shown: where it came from (see files.js), what its
// first bytes said (`head`, for a folder's table) and what the loader has
// said about the whole file so far (`info`). Only this file changes which
// entries there are; table.js orders and shows them.
let entries = [];
let selected = null;
// The folder the files came from ('' for files): how many of its files are
// not scripts, how many there are and how many have been read so far.
let folder = { name: '', others: 0, total: 0, read: 0, reading: false };
// Counts the choices, so that work for an earlier one stops once it wakes.
let choice = 0;
// Loads and saves scripts; the other keeps the listing in view.
let loader = null;
let lister = null;
// The roles that a setting option selects ({ role, option }), from the library.
let roles = [];

function newEntry({ file = null, handle = null, path }) {
  return {
    file, handle, path, name: path.slice(path.lastIndexOf('/') + 1), head: null, state: 'waiting', info: null,
    digest: '', reason: '', progress: null, saveStatus: '',
  };
}

// A new choice empties the page at once, and the work on the old one stops.
function startChoice(from) {
  choice += 1;
  loader.cancelAll();
  closeListing();
  showNotice('');
  folder = { name: '', others: 0, total: 0, read: 0, reading: false, ...from };
  entries = [];
  selected = null;
  progressing = null;
  clearTable();
  renderDetails();
  renderProgress();
  return choice;
}

// Files chosen one by one are few: each is listed and loaded whole, the
// first shown.
function chooseFiles(sources) {
  startChoice({});
  entries = sources.map((found) => newEntry(found));
  selected = entries[0] || null;
  addRows(entries);
  renderDetails();
  for (const entry of entries) inspect(entry);
}

// A folder, as soon as it is chosen: the table empties, then fills as the
// files under it are found and their first bytes read, a batch at a time.
// It lists the files in which the library finds a script's header, and those
// named as scripts; the others are only counted. The rest of a file is read
// when it is opened.
async function chooseFolder(name, find) {
  const token = startChoice({ name, reading: true });
  renderTable();
  const sources = await find((found) => {
    if (token === choice) showProgress(`Looking for scripts in ${name || 'the folder'}: ${count(found)} files so far …`);
  });
  if (token !== choice) return;
  folder.total = sources.length;
  renderProgress();
  // Two batches at a time, so that the loader reads the next while the page
  // shows the last; a file opened meanwhile waits for one batch at most.
  const readBatch = (start) => {
    const batch = sources.slice(start, start + kHeadBatch);
    let results = null;
    const reply = loader.request({ kind: 'heads', items: batch.map(({ file, handle }) => ({ file, handle })) },
      (message) => {
        if (message.kind === 'heads') results = message.results;
      });
    return reply.then((last) => ({ batch, reply: last, results }));
  };
  let next = readBatch(0);
  for (let start = 0; start < sources.length; start += kHeadBatch) {
    const { batch, reply, results } = await next;
    if (reply.kind === 'cancelled' || token !== choice) return;
    if (start + kHeadBatch < sources.length) next = readBatch(start + kHeadBatch);
    const added = [];
    batch.forEach((found, index) => {
      const { file, head, reason, gone } = results ? results[index] : { reason: reply.reason };
      // A file that cannot be read is listed, to say so.
      if (!reason && head.state === 'not loaded' && !kScriptExtension.test(found.path)) {
        folder.others += 1;
        return;
      }
      const entry = newEntry({ ...found, file: file || found.file });
      entry.head = head || null;
      entry.state = reason ? 'failed' : 'read';
      entry.reason = gone ? kChooseAgain : reason || '';
      added.push(entry);
    });
    entries.push(...added);
    folder.read += batch.length;
    addRows(added);
    renderProgress();
  }
  folder.reading = false;
  renderTable();
  renderProgress();
}

// The load of the whole file, for its details; its row and, when it is in
// view, its details follow.
async function inspect(entry) {
  if (!entry.file) {
    try {
      entry.file = await entry.handle.getFile();
    } catch {
      settle(entry, { kind: 'failed', gone: true });
      return;
    }
  }
  entry.state = 'loading';
  entry.info = null;
  const reply = await loader.request({ kind: 'inspect', file: entry.file }, (message) => {
    if (message.kind === 'progress') {
      entry.progress = message;
      progressing = entry;
      renderProgress();
      if (entry === selected) renderStatus();
    } else {
      took(entry, message);
    }
  });
  if (reply.kind === 'cancelled') return;
  settle(entry, reply);
  if (entry === selected) {
    renderDetails();
    announceLoad(entry);
    openListing(entry);
  }
}

// What a load said of the file: its details and the digest of the bytes read.
function took(entry, message) {
  if (message.kind !== 'loaded') return;
  const { digest, ...info } = message;
  entry.info = info;
  entry.digest = digest || '';
}

function settle(entry, reply) {
  entry.progress = null;
  entry.state = reply.kind === 'done' ? 'done' : 'failed';
  entry.reason = reply.gone ? kChooseAgain : reply.reason || '';
  renderProgress();
  renderRow(entry);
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
  entry.info = null;
  if (info) took(entry, info);
  settle(entry, reply);
  if (entry === selected) {
    renderDetails();
    openListing(entry);
  }
}

// ---- progress -------------------------------------------------------------------

const kStageTexts = { reading: 'Reading', loading: 'Decoding' };

// The file the loader last told progress of.
let progressing = null;

// The file whose progress the bar shows: a large one the loader is at work on.
function progressEntry() {
  const entry = progressing;
  return entry && entry.progress && entry.file.size >= kProgressFrom ? entry : null;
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

// A large file's progress, else how far a folder's reading has got.
function renderProgress() {
  const entry = progressEntry();
  if (entry) showProgress(`${progressText(entry)}${amountText(entry)} …`, entry.progress.done, entry.progress.total);
  else if (folder.reading && folder.total > 0) {
    showProgress(`Reading ${count(folder.read)} of ${count(folder.total)} files …`, folder.read, folder.total);
  } else if (!folder.reading) showProgress('');
}

function count(number) {
  return number.toLocaleString('en');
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
    $('version').textContent = ready.version;
    if (roles.length === 0) {
      roles = ready.roles;
      if (selected) renderRoles();
    }
    lister = lister || new Library(workerSource, () => {}, true);
    document.body.dataset.ready = 'true';
  });
  // The pickers where the browser can write a file back; the file button,
  // whose files can only be downloaded, only where it cannot.
  $('open-buttons').hidden = !canWriteInPlace;
  $('file-chooser').hidden = canWriteInPlace;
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
  setUpTable();
  $('listing-view').addEventListener('scroll', () => requestAnimationFrame(renderVisibleLines), { passive: true });
  new ResizeObserver(() => renderVisibleLines()).observe($('listing-view'));
}

setUp();
