// The page: takes files from the file button or a drop, hands them to the
// worker one request at a time and shows what comes back. Everything about
// the format is the library's, in the worker; this script only renders.
'use strict';

// Files from this size up show how far reading has got.
const kProgressFrom = 2 * 1024 * 1024;
// Listings up to this size are also kept whole as the text of #listing.
const kFullTextLimit = 64 * 1024 * 1024;
// Browsers cap an element's height; past this the listing's scroll range is
// scaled rather than one pixel row per line.
const kMaxScrollHeight = 8000000;
const kOverscanLines = 4;

const $ = (id) => document.getElementById(id);
const utf8 = new TextDecoder();

// ---- the worker ---------------------------------------------------------

// One worker, made from the source the page carries, replaced when a reply
// says its memory grew large or its module may be broken.
class Library {
  constructor(source, onReady) {
    this.url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    this.onReady = onReady;
    this.queue = [];
    this.running = null;
    this.nextId = 1;
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail(`the worker stopped: ${event.message || 'unknown error'}`);
    };
  }

  // Queues a request; `handle` receives each reply, the promise settles
  // with the last one ('done', 'failed').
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
    if (reply.recycle) {
      this.worker.terminate();
      this.ready = false;
      this.start();
    }
    job.resolve(reply);
    this.pump();
  }

  // Drops every request, the running one included, by replacing the worker:
  // the library cannot be interrupted otherwise. Their promises settle with
  // a 'cancelled' reply.
  cancelAll() {
    const dropped = this.running ? [this.running, ...this.queue] : this.queue;
    this.running = null;
    this.queue = [];
    if (dropped.length === 0) return;
    this.worker.terminate();
    this.ready = false;
    this.start();
    for (const job of dropped) job.resolve({ id: job.message.id, kind: 'cancelled' });
  }

  // The worker died: the running request fails, and a new worker takes the queue.
  fail(reason) {
    if (this.running) {
      const reply = { id: this.running.message.id, kind: 'failed', reason, recycle: true };
      this.running.handle(reply);
      this.finish(reply);
    } else {
      showNotice(reason);
    }
  }
}

// ---- files and their state ---------------------------------------------

// One entry per chosen file: what the worker has said about it so far.
let entries = [];
let selected = null;
let library = null;
// The setting options, in the usage text's order, from the library.
let options = [];

// A new choice replaces the files shown, and the work on the old ones stops.
function chooseFiles(files) {
  library.cancelAll();
  entries = Array.from(files, (file) => ({
    file, state: 'waiting', info: null, listing: null, roles: null, reason: '', progress: null,
  }));
  selected = entries[0] || null;
  renderTable();
  renderDetails();
  for (const entry of entries) inspect(entry);
}

async function inspect(entry) {
  const reply = await library.request({ kind: 'inspect', file: entry.file }, (message) => {
    if (message.kind === 'progress') {
      entry.state = 'loading';
      entry.progress = message;
      renderProgress();
      renderRow(entry);
      if (entry === selected) $('details-status').textContent = progressText(entry);
      return;
    }
    if (message.kind === 'loaded') {
      entry.info = message;
      renderRow(entry);
      if (entry === selected) renderDetails();
    } else if (message.kind === 'listing') {
      entry.listing = message;
      if (entry === selected) renderListing();
    } else if (message.kind === 'roles') {
      entry.roles = message.roles;
      if (entry === selected) renderRoles();
    }
  });
  if (reply.kind === 'cancelled') return;
  entry.progress = null;
  entry.state = reply.kind === 'done' ? 'done' : 'failed';
  entry.reason = reply.reason || '';
  renderProgress();
  renderRow(entry);
  if (entry === selected) renderDetails();
}

// ---- progress ------------------------------------------------------------

const kStageTexts = { reading: 'Reading', loading: 'Decoding', listing: 'Making the listing of' };

function renderProgress() {
  const entry = entries.find((candidate) => candidate.progress && candidate.file.size >= kProgressFrom);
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

// What the worker is doing with the file, or '' when it is not at work on it.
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

// ---- the table of files --------------------------------------------------

function stateText(entry) {
  if (entry.state === 'failed') return `failed: ${entry.reason}`;
  if (entry.info) return entry.info.state;
  return entry.state === 'loading' ? kStageTexts[entry.progress.stage].toLowerCase() : 'waiting';
}

function renderTable() {
  $('files-area').hidden = entries.length < 2;
  const body = $('files').tBodies[0];
  body.replaceChildren(...entries.map((entry) => {
    const row = document.createElement('tr');
    entry.row = row;
    row.addEventListener('click', () => select(entry));
    fillRow(entry);
    return row;
  }));
}

function fillRow(entry) {
  const row = entry.row;
  const open = document.createElement('button');
  open.type = 'button';
  open.className = 'link';
  open.textContent = entry.file.name;
  const cells = [open, entry.info ? entry.info.type : '', entry.info ? entry.info.idText : '', stateText(entry)];
  row.replaceChildren(...cells.map((content) => {
    const cell = document.createElement('td');
    cell.append(content);
    return cell;
  }));
  row.dataset.state = entry.state;
  row.classList.toggle('selected', entry === selected);
  row.classList.toggle('partial', Boolean(entry.info && !entry.info.loaded) || entry.state === 'failed');
}

function renderRow(entry) {
  if (entry.row) fillRow(entry);
}

function select(entry) {
  selected = entry;
  for (const other of entries) renderRow(other);
  renderDetails();
  $('details').scrollIntoView({ block: 'start' });
}

// ---- the details of one file ---------------------------------------------

function renderDetails() {
  const details = $('details');
  details.hidden = !selected;
  if (!selected) return;
  const entry = selected;
  const info = entry.info;
  $('details-name').textContent = entry.file.name;
  $('details-status').textContent = progressText(entry);
  $('report').textContent = info ? info.report : '';
  $('warning').textContent = info && !info.loaded ? `warning: ${entry.file.name}: ${info.failure}` : '';
  $('failure').textContent = entry.state === 'failed' ? `error: ${entry.file.name}: ${entry.reason}` : '';
  $('limit').hidden = !(entry.state === 'failed' && entry.reason === 'out of memory');
  $('id').textContent = info ? info.idText || '(none)' : '';
  $('hexid').textContent = info ? info.idHex || '(none)' : '';
  $('save-status').textContent = '';
  details.dataset.state = entry.state === 'failed' ? 'failed' : entry.state === 'done' ? 'complete' : info ? 'report' : 'loading';
  renderRoles();
  renderListing();
}

function renderRoles() {
  const entry = selected;
  const picker = $('role');
  const chosen = picker.value;
  const roles = entry.roles || options.map((option) => ({ option, id: '' }));
  picker.replaceChildren(...roles.map(({ option, id }) => {
    const item = document.createElement('option');
    item.value = option;
    item.textContent = id ? `${option}  (${id})` : option;
    return item;
  }));
  if (roles.some((role) => role.option === chosen)) picker.value = chosen;
  const loaded = Boolean(entry.info && entry.info.loaded);
  picker.disabled = !loaded;
  $('save').disabled = !loaded || entry.state !== 'done' || Boolean(entry.saving);
  if (entry.info && !loaded) {
    $('save-status').textContent = `error: ${entry.file.name}: not a complete compiled script; identity not changed`;
  }
}

async function saveWithRole() {
  const entry = selected;
  const option = $('role').value;
  const refusal = `error: ${entry.file.name}: not a complete compiled script; identity not changed`;
  // Shown only while the file is the one in view.
  const tell = (text) => {
    if (entry === selected) $('save-status').textContent = text;
  };
  if (!entry.info || !entry.info.loaded) {
    tell(refusal);
    return;
  }
  entry.saving = true;
  renderRoles();
  tell(`Saving ${entry.file.name} with ${option} …`);
  let saved = null;
  const reply = await library.request({ kind: 'save', file: entry.file, option }, (message) => {
    if (message.kind === 'saved') saved = message.bytes;
    if (message.kind === 'refused') tell(refusal);
  });
  entry.saving = false;
  if (reply.kind === 'cancelled') return;
  if (reply.kind === 'failed') tell(`error: ${entry.file.name}: cannot save: ${reply.reason}`);
  if (saved) {
    download(saved, entry.file.name, 'application/octet-stream');
    const role = (entry.roles || []).find((candidate) => candidate.option === option);
    tell(`Saved ${entry.file.name} with ${option}${role && role.id ? ` (${role.id})` : ''}.`);
  }
  if (entry === selected) renderRoles();
}

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

// ---- the listing ------------------------------------------------------------

// Only the lines in sight are in the document; the rest stay bytes.
const view = {
  lineHeight: 0,
  shown: undefined,  // the listing whose text is in the document
  lines() {
    const listing = selected && selected.listing;
    return listing ? listing.starts.length - 1 : 0;
  },
};

function renderListing() {
  const listing = selected && selected.listing;
  const bytes = listing ? listing.bytes : new Uint8Array(0);
  $('listing-error').textContent = listing && listing.error ? `error: ${selected.file.name}: ${listing.error}` : '';
  $('listing-limit').hidden = !(listing && listing.error.endsWith('out of memory'));
  let info = '';
  if (!listing) info = selected && selected.state !== 'failed' ? 'making the listing …' : '';
  else if (bytes.length > 0 || !listing.error) info = `${view.lines().toLocaleString('en')} lines, ${sizeText(bytes.length)}`;
  $('listing-info').textContent = info;
  $('save-listing').disabled = !listing;

  // The text and the view change only with another listing.
  if (view.shown === listing) return;
  view.shown = listing;
  const full = $('listing');
  if (bytes.length <= kFullTextLimit) {
    full.textContent = utf8.decode(bytes);
    delete full.dataset.omitted;
  } else {
    full.textContent = '';
    full.dataset.omitted = String(bytes.length);
  }
  $('listing-view').scrollTop = 0;
  $('listing-spacer').style.height = `${Math.min(view.lines() * lineHeight(), kMaxScrollHeight)}px`;
  renderVisibleLines();
}

function lineHeight() {
  if (!view.lineHeight) view.lineHeight = parseFloat(getComputedStyle($('listing-lines')).lineHeight) || 16;
  return view.lineHeight;
}

function renderVisibleLines() {
  const box = $('listing-view');
  const lines = $('listing-lines');
  const total = view.lines();
  if (total === 0) {
    lines.textContent = '';
    return;
  }
  const height = lineHeight();
  const visible = Math.ceil(box.clientHeight / height) + 1;
  const scrollRange = Math.max(1, box.scrollHeight - box.clientHeight);
  let first;
  let top;
  if (total * height <= kMaxScrollHeight) {
    first = Math.floor(box.scrollTop / height);
    top = first * height;
  } else {
    first = Math.floor((box.scrollTop / scrollRange) * Math.max(0, total - visible));
    top = box.scrollTop;
  }
  first = Math.max(0, Math.min(first, total - 1));
  const last = Math.min(total, first + visible + kOverscanLines);
  const { bytes, starts } = selected.listing;
  lines.textContent = utf8.decode(bytes.subarray(starts[first], starts[last]));
  lines.style.transform = `translateY(${top}px)`;
}

function saveListing() {
  const entry = selected;
  if (!entry || !entry.listing) return;
  download(entry.listing.bytes, `${entry.file.name}.listing.txt`, 'text/plain');
}

// ---- wiring -------------------------------------------------------------------

function setUp() {
  library = new Library($('worker-source').textContent, (ready) => {
    $('version').textContent = `library ${ready.version}`;
    if (options.length === 0) {
      options = ready.options;
      if (selected) renderRoles();
    }
    document.body.dataset.ready = 'true';
  });
  $('file').addEventListener('change', (event) => {
    if (event.target.files.length > 0) chooseFiles(event.target.files);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const files = event.dataTransfer.files;
    if (files.length > 0) chooseFiles(files);
  });
  $('save').addEventListener('click', saveWithRole);
  $('save-listing').addEventListener('click', saveListing);
  $('listing-view').addEventListener('scroll', () => requestAnimationFrame(renderVisibleLines), { passive: true });
  new ResizeObserver(() => renderVisibleLines()).observe($('listing-view'));
}

setUp();
