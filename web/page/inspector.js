// The page: takes files from the file button or a drop, hands them to the
// workers and shows what comes back. Everything about the format is the
// library's, in the workers; this script only renders.
'use strict';

// Files from this size up show how far reading has got.
const kProgressFrom = 2 * 1024 * 1024;
// A worker whose memory grew past this is replaced once it is idle.
const kRecycleSize = 256 * 1024 * 1024;
// Browsers cap an element's height; past this the listing's scroll range is
// scaled rather than one pixel row per line.
const kMaxScrollHeight = 8000000;

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder();

// ---- the workers ------------------------------------------------------------

// A worker made from the source the page carries, with a queue of requests,
// replaced when a reply says its module may be broken or when its memory grew
// large: after that request, or for a worker that `keeps` what it opened
// between requests, when its requests are cancelled.
class Library {
  constructor(source, onReady, keeps = false) {
    this.url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    this.onReady = onReady;
    this.keeps = keeps;
    this.queue = [];
    this.running = null;
    this.nextId = 1;
    this.memory = 0;
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.ready = false;
    this.memory = 0;
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail(`the worker stopped: ${event.message || 'unknown error'}`);
    };
  }

  restart() {
    this.worker.terminate();
    this.start();
  }

  // Queues a request; `handle` receives each reply, the promise settles
  // with the last one ('done', 'failed', 'cancelled').
  request(message, handle) {
    return new Promise((resolve) => {
      this.queue.push({ message: { ...message, id: this.nextId++ }, handle, resolve });
      this.pump();
    });
  }

  pump() {
    if (this.running || !this.ready || this.queue.length === 0) return;
    this.running = this.queue.shift();
    this.worker.postMessage(this.running.message);
  }

  receive(reply) {
    if (reply.kind === 'ready') {
      this.ready = true;
      this.onReady(reply);
      this.pump();
      return;
    }
    if (reply.kind === 'broken') {
      this.ready = false;
      this.fail(`the library did not start: ${reply.reason}`);
      return;
    }
    const job = this.running;
    if (!job || reply.id !== job.message.id) return;
    job.handle(reply);
    if (reply.kind === 'done' || reply.kind === 'failed') this.finish(reply);
  }

  finish(reply) {
    const job = this.running;
    this.running = null;
    this.memory = reply.memory || 0;
    if (reply.broken || (!this.keeps && this.memory > kRecycleSize)) this.restart();
    job.resolve(reply);
    this.pump();
  }

  // Drops every request. The running one can only be stopped by replacing
  // the worker, which also gives back its memory when that grew large.
  // Their promises settle with a 'cancelled' reply.
  cancelAll() {
    const dropped = this.running ? [this.running, ...this.queue] : this.queue;
    if (this.running || this.memory > kRecycleSize) this.restart();
    this.running = null;
    this.queue = [];
    for (const job of dropped) job.resolve({ id: job.message.id, kind: 'cancelled' });
  }

  // The worker died: the running request fails, and a new worker takes the queue.
  fail(reason) {
    if (this.running) {
      const reply = { id: this.running.message.id, kind: 'failed', reason, broken: true };
      this.running.handle(reply);
      this.finish(reply);
    } else {
      showNotice(reason);
    }
  }
}

// ---- files and their state ----------------------------------------------------

// One entry per chosen file: what the loader has said about it so far.
let entries = [];
let selected = null;
// Loads and saves scripts; the other keeps the listing in view.
let loader = null;
let lister = null;
// The roles that a setting option selects ({ role, option }), from the library.
let roles = [];

// A new choice replaces the files shown, and the work on the old ones stops.
function chooseFiles(files) {
  loader.cancelAll();
  closeListing();
  entries = Array.from(files, (file) => ({ file, state: 'waiting', info: null, reason: '', progress: null }));
  selected = entries[0] || null;
  renderTable();
  renderDetails();
  for (const entry of entries) inspect(entry);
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
  entry.reason = reply.reason || '';
  renderProgress();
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

function renderProgress() {
  const entry = progressEntry();
  $('progress-area').hidden = !entry;
  if (!entry) return;
  const { done, total } = entry.progress;
  const bar = $('progress');
  if (total > 0) {
    bar.max = total;
    bar.value = done;
  } else {
    bar.removeAttribute('value');
  }
  $('progress-text').textContent = progressText(entry);
}

// What the loader is doing with the file, or '' when it is not at work on it.
function progressText(entry) {
  if (!entry.progress) return '';
  const { stage, done, total } = entry.progress;
  const amount = total > 0 ? `: ${sizeText(done)} of ${sizeText(total)}` : '';
  return `${kStageTexts[stage]} ${entry.file.name}${amount} …`;
}

function sizeText(bytes) {
  if (bytes < 1024) return `${bytes} bytes`;
  if (bytes < 1048576) return `${(bytes / 1024).toFixed(1)} KiB`;
  return `${(bytes / 1048576).toFixed(1)} MiB`;
}

function showNotice(text) {
  $('notice').textContent = text;
}

// ---- the table of files ------------------------------------------------------------

const kColumns = ['Name', 'Type', 'Identity', 'Load state'];

function stateText(entry) {
  if (entry.state === 'failed') return `failed: ${entry.reason}`;
  if (entry.info) return entry.info.state;
  return entry.state === 'loading' ? kStageTexts[entry.progress.stage].toLowerCase() : 'waiting';
}

// Rows are made once per choice and only their texts change afterwards, so
// that focus stays on the row's button.
function renderTable() {
  $('empty').hidden = entries.length > 0;
  $('files-area').hidden = entries.length < 2;
  $('files').tBodies[0].replaceChildren(...entries.map((entry) => {
    const row = document.createElement('tr');
    const open = document.createElement('button');
    open.type = 'button';
    open.className = 'link';
    open.addEventListener('click', (event) => {
      event.stopPropagation();
      select(entry);
    });
    row.addEventListener('click', () => select(entry));
    entry.cells = kColumns.map((label, column) => {
      const cell = document.createElement('td');
      if (column > 0) cell.dataset.label = label;
      return cell;
    });
    entry.cells[0].append(open);
    row.append(...entry.cells);
    entry.row = row;
    entry.open = open;
    fillRow(entry);
    return row;
  }));
}

function fillRow(entry) {
  const { row, cells, info } = entry;
  entry.open.textContent = entry.file.name;
  cells[1].textContent = info ? info.type : '';
  cells[2].textContent = info ? info.idText : '';
  cells[3].textContent = stateText(entry);
  row.dataset.state = entry.state;
  if (entry === selected) row.setAttribute('aria-current', 'true');
  else row.removeAttribute('aria-current');
  row.classList.toggle('partial', Boolean(info && !info.loaded) || entry.state === 'failed');
}

function renderRow(entry) {
  if (entry.row) fillRow(entry);
}

function select(entry) {
  if (entry === selected) return;
  selected = entry;
  for (const other of entries) renderRow(other);
  renderDetails();
  openListing(entry);
}

// ---- the details of one file -----------------------------------------------------

// The sentence a modder reads first about a file that did not load whole.
function plainSentence(entry) {
  const info = entry.info;
  if (entry.state === 'failed' && entry.reason === 'out of memory') {
    return `This script's body is too big for the page: it needs more than the ${$('details').dataset.memoryLimit}`
      + ' of memory the page allows, as a decompression bomb does. Only its header could be read.';
  }
  if (entry.state === 'failed') return 'The page could not read this file.';
  if (!info || info.loaded) return '';
  if (info.state === 'not loaded') return 'This is not a compiled QuorlC script.';
  if (info.state === 'header only') return 'The file ends early: only its header could be read.';
  return 'The script\'s body is damaged or of another version: only its header could be read.';
}

function refusal(entry) {
  return `error: ${entry.file.name}: not a complete compiled script; identity not changed`;
}

function renderStatus() {
  const entry = selected;
  $('details-status').textContent = entry === progressEntry() ? '' : progressText(entry);
}

function renderDetails() {
  const details = $('details');
  details.hidden = !selected;
  if (!selected) return;
  const entry = selected;
  // The header of a file too big to load is shown once the load has failed.
  const info = entry.state === 'done' || entry.state === 'failed' ? entry.info : null;
  $('details-name').textContent = entry.file.name;
  renderStatus();
  $('plain').textContent = plainSentence(entry);
  $('report').textContent = info ? info.report : '';
  $('warning').textContent = info && !info.loaded && !info.headerOnly ? `warning: ${entry.file.name}: ${info.failure}` : '';
  $('failure').textContent = entry.state === 'failed' ? `error: ${entry.file.name}: ${entry.reason}` : '';
  $('limit').hidden = !(entry.state === 'failed' && entry.reason === 'out of memory');
  $('role-name').textContent = info ? info.role || '(none)' : '';
  $('id').textContent = info ? info.idText || '(none)' : '';
  $('hexid').textContent = info ? info.idHex || '(none)' : '';
  $('save-status').textContent = info && !info.loaded && !info.headerOnly ? refusal(entry) : '';
  details.dataset.state = entry.state === 'failed' ? 'failed' : entry.state === 'done' ? 'complete' : 'loading';
  details.dataset.info = info ? 'some' : 'none';
  if (info && info.loaded) details.dataset.loaded = '';
  else delete details.dataset.loaded;
  renderRoles();
  renderListing();
}

// ---- another role ---------------------------------------------------------------------

// The option that gives the script the role it has now, or '' when none does.
function currentOption(entry) {
  const found = entry.info && roles.find(({ role }) => role === entry.info.role);
  return found ? found.option : '';
}

function fillPicker() {
  $('role').replaceChildren(...roles.map(({ role, option }) => {
    const item = document.createElement('option');
    item.value = option;
    item.textContent = `${role} — ${option}`;
    return item;
  }));
}

// The picker starts on the script's role, or on none; Save waits for another.
function renderRoles() {
  const entry = selected;
  const picker = $('role');
  const loaded = Boolean(entry.info && entry.info.loaded && entry.state === 'done');
  const chosen = entry.chosen || currentOption(entry);
  if (chosen) picker.value = chosen;
  else picker.selectedIndex = -1;
  picker.disabled = !loaded;
  renderSaveButton();
}

function renderSaveButton() {
  const entry = selected;
  const save = $('save');
  const loaded = Boolean(entry.info && entry.info.loaded && entry.state === 'done');
  const chosen = $('role').value;
  save.disabled = !loaded || !chosen || chosen === currentOption(entry);
  // Busy rather than disabled while saving, so that focus stays on it.
  save.setAttribute('aria-disabled', String(Boolean(entry.saving)));
}

async function saveWithRole() {
  const entry = selected;
  const option = $('role').value;
  if (entry.saving || !option || option === currentOption(entry)) return;
  // Shown only while the file is the one in view.
  const tell = (text) => {
    if (entry === selected) $('save-status').textContent = text;
  };
  entry.saving = true;
  renderSaveButton();
  const role = roles.find((candidate) => candidate.option === option);
  const roleText = `the role ${role.role} (${option})`;
  tell(`Saving ${entry.file.name} with ${roleText} …`);
  let saved = null;
  const reply = await loader.request({ kind: 'save', file: entry.file, option }, (message) => {
    if (message.kind === 'saved') saved = message.bytes;
    if (message.kind === 'refused') tell(refusal(entry));
  });
  entry.saving = false;
  if (reply.kind === 'cancelled') return;
  if (reply.kind === 'failed') tell(`error: ${entry.file.name}: cannot save: ${reply.reason}`);
  if (saved) {
    download(saved, entry.file.name, 'application/octet-stream');
    tell(`Saved ${entry.file.name} with ${roleText}. Your browser put the new file where it keeps downloads`
      + ` (usually the Downloads folder): move it into the game's folder, replacing the old ${entry.file.name}.`);
  }
  if (entry === selected) renderSaveButton();
}

function download(parts, name, type) {
  const url = URL.createObjectURL(new Blob([].concat(parts), { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// ---- the listing ---------------------------------------------------------------------------

// The listing in view: its line count once the lister has indexed it, and
// the one block of lines the document holds.
let listing = null;

function closeListing() {
  if (lister) lister.cancelAll();
  listing = null;
}

async function openListing(entry) {
  closeListing();
  if (!entry.info || !entry.info.loaded || entry.state !== 'done') {
    renderListing();
    return;
  }
  const current = { entry, lines: 0, error: '', state: 'making', block: null, fetching: false, saving: null };
  listing = current;
  renderListing();
  const reply = await lister.request({ kind: 'open-listing', file: entry.file }, (message) => {
    if (message.kind === 'listing') Object.assign(current, { lines: message.lines, error: message.error });
  });
  if (listing !== current || reply.kind === 'cancelled') return;
  current.state = reply.kind === 'done' ? 'ready' : 'failed';
  current.reason = reply.reason || '';
  renderListing();
}

function renderListing() {
  const shown = listing && listing.entry === selected ? listing : null;
  const ready = Boolean(shown && shown.state === 'ready');
  // The tool's line: the library's reason names the file already.
  let error = '';
  if (shown && shown.state === 'failed') error = `error: ${selected.file.name}: code listing: ${shown.reason}`;
  else if (ready && shown.error) error = `error: ${shown.error}`;
  $('listing-error').textContent = error;
  let info = '';
  if (shown && shown.state === 'making') info = 'making the listing …';
  else if (shown && shown.saving) info = `saving the listing: ${shown.saving} …`;
  else if (ready) info = `${shown.lines.toLocaleString('en')} lines`;
  $('listing-info').textContent = info;
  // For the tests: 'shown' once the first lines are in the document.
  const details = $('details');
  if (!shown) delete details.dataset.listing;
  else details.dataset.listing = ready ? (shown.block || shown.lines === 0 ? 'shown' : 'ready') : shown.state;
  $('save-listing').disabled = !ready || shown.lines === 0;
  $('save-listing').setAttribute('aria-disabled', String(Boolean(shown && shown.saving)));
  $('listing-spacer').style.height = `${ready ? spacerHeight(shown.lines) : 0}px`;
  if (!ready) {
    $('listing').textContent = '';
    return;
  }
  if (!shown.block) $('listing-view').scrollTop = 0;
  renderVisibleLines();
}

function lineHeight() {
  return parseFloat(getComputedStyle($('listing')).lineHeight) || 18;
}

function spacerHeight(lines) {
  return Math.min(lines * lineHeight(), kMaxScrollHeight);
}

// The line at the top of the view, with its fraction. The view's scroll
// range maps onto the lines that can be at its top, up to the line after
// which the last one just fits: the same as one pixel row per line while
// the spacer is not capped, scaled when it is.
function topLine(box, lines) {
  const height = lineHeight();
  const range = spacerHeight(lines) - box.clientHeight;
  if (range <= 0) return 0;
  return Math.min(1, box.scrollTop / range) * Math.max(0, lines - box.clientHeight / height);
}

function renderVisibleLines() {
  const shown = listing && listing.entry === selected && listing.state === 'ready' ? listing : null;
  if (!shown || shown.lines === 0) return;
  const box = $('listing-view');
  const height = lineHeight();
  const top = topLine(box, shown.lines);
  const visible = Math.ceil(box.clientHeight / height) + 1;
  const first = Math.floor(top);
  const last = Math.min(shown.lines, first + visible);
  const block = shown.block;
  if (block && block.first <= first && block.first + block.count >= last) {
    const lines = $('listing');
    lines.style.height = `${box.clientHeight}px`;
    lines.style.transform = `translateY(${-(top - block.first) * height}px)`;
    return;
  }
  // A screen's worth of lines either side, so that scrolling a little needs
  // no new lines.
  fetchLines(shown, Math.max(0, first - visible), Math.min(shown.lines, last + visible));
}

// Asks the lister for lines [first, end); one request at a time, and the
// view asks again for what is in sight once it arrives.
async function fetchLines(shown, first, end) {
  if (shown.fetching) return;
  shown.fetching = true;
  let block = null;
  const reply = await lister.request({ kind: 'lines', first, count: end - first }, (message) => {
    if (message.kind === 'lines') block = { first, count: end - first, text: utf8.decode(message.bytes) };
  });
  shown.fetching = false;
  if (listing !== shown || reply.kind === 'cancelled') return;
  if (!block) {
    shown.state = 'failed';
    shown.reason = reply.reason || 'no lines';
    renderListing();
    return;
  }
  const firstBlock = !shown.block;
  shown.block = block;
  if (shown.entry !== selected) return;
  $('listing').textContent = block.text;
  if (firstBlock) renderListing();
  else renderVisibleLines();
}

// The whole listing as the lister streams it, in pieces, into one download.
async function saveListing() {
  const shown = listing;
  if (!shown || shown.state !== 'ready' || shown.saving || shown.lines === 0) return;
  const pieces = [];
  shown.saving = '0 %';
  renderListing();
  const reply = await lister.request({ kind: 'save-listing' }, (message) => {
    if (message.kind !== 'piece') return;
    pieces.push(message.bytes);
    shown.saving = `${Math.floor((100 * message.done) / message.total)} %`;
    if (listing === shown) renderListing();
  });
  shown.saving = null;
  if (reply.kind === 'cancelled' || listing !== shown) return;
  if (reply.kind === 'done') download(pieces, `${shown.entry.file.name}.listing.txt`, 'text/plain');
  else showNotice(`error: ${shown.entry.file.name}: the listing was not saved: ${reply.reason}`);
  renderListing();
}

// ---- wiring -------------------------------------------------------------------------------

function setUp() {
  const source = $('worker-source').textContent;
  // The lister compiles its module once the loader has, not beside it, so
  // the page is ready for a file as soon as it can be.
  loader = new Library(source, (ready) => {
    $('version').textContent = `library ${ready.version}`;
    if (roles.length === 0) {
      roles = ready.roles;
      fillPicker();
      if (selected) renderRoles();
    }
    lister = lister || new Library(source, () => {}, true);
    document.body.dataset.ready = 'true';
  });
  $('file').addEventListener('change', (event) => {
    if (event.target.files.length > 0) chooseFiles(event.target.files);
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
    const files = event.dataTransfer.files;
    if (files.length === 0) return;
    // The file button names what is shown, as after a choice with it.
    $('file').files = files;
    chooseFiles(files);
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
