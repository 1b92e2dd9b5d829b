// @ts-check
// The view of the script's listing, which holds only the lines in sight, and
// saving it whole.
import { count } from './amounts.js';
import { $ } from './dom.js';
import { download, pickSaveFile } from './files.js';
import { current, listen, setNotice } from './state.js';
import { lister } from './workers.js';

/** @typedef {import('./state.js').Entry} Entry */
/** @typedef {{ first: number, count: number, text: string }} Block */
/**
 * The listing in view: its line count once the lister has indexed it, and
 * the one block of lines the document holds.
 * @typedef {object} Listing
 * @property {Entry} entry
 * @property {number} lines
 * @property {string} error the library's reason when the listing stops early
 * @property {'making' | 'ready' | 'failed'} state
 * @property {string} reason why it failed
 * @property {Block | null} block
 * @property {boolean} fetching
 * @property {string | null} saving how far saving it has got
 */

const utf8 = new TextDecoder();

/** @param {Listing} shown */
const fileName = (shown) => (shown.entry.file ? shown.entry.file.name : shown.entry.name);

// Browsers cap an element's height; past this the listing's scroll range is
// scaled rather than one pixel row per line.
const kMaxScrollHeight = 8000000;

/** @type {Listing | null} */
let listing = null;

function closeListing() {
  lister.cancelAll();
  listing = null;
}

/** @param {Entry} entry */
async function openListing(entry) {
  closeListing();
  if (!entry.info || !entry.info.loaded || entry.state !== 'done') {
    renderListing();
    return;
  }
  /** @type {Listing} */
  const opened = { entry, lines: 0, error: '', state: 'making', reason: '', block: null, fetching: false, saving: null };
  listing = opened;
  renderListing();
  const reply = await lister.request({ kind: 'open-listing', file: /** @type {File} */ (entry.file) }, (message) => {
    if (message.kind === 'listing') Object.assign(opened, { lines: message.lines, error: message.error });
  });
  if (listing !== opened || reply.kind === 'cancelled') return;
  opened.state = reply.kind === 'done' ? 'ready' : 'failed';
  opened.reason = reply.kind === 'failed' ? reply.reason : '';
  renderListing();
}

export function renderListing() {
  const selected = current.selected;
  const shown = listing && listing.entry === selected ? listing : null;
  const ready = Boolean(shown && shown.state === 'ready');
  // The tool's line: the library's reason names the file already.
  let error = '';
  if (shown && shown.state === 'failed') error = `error: ${fileName(shown)}: code listing: ${shown.reason}`;
  else if (ready && shown && shown.error) error = `error: ${shown.error}`;
  $('listing-error').textContent = error;
  let info = '';
  if (shown && shown.state === 'making') info = 'making the listing …';
  else if (shown && shown.saving) info = `saving the listing: ${shown.saving} …`;
  else if (ready && shown) info = `${count(shown.lines)} lines`;
  $('listing-info').textContent = info;
  // For the tests: 'shown' once the first lines are in the document.
  const details = $('details');
  if (!shown) delete details.dataset.listing;
  else details.dataset.listing = ready ? (shown.block || shown.lines === 0 ? 'shown' : 'ready') : shown.state;
  $('save-listing', HTMLButtonElement).disabled = !ready || !shown || shown.lines === 0;
  $('save-listing').setAttribute('aria-disabled', String(Boolean(shown && shown.saving)));
  $('listing-spacer').style.height = `${ready && shown ? spacerHeight(shown.lines) : 0}px`;
  if (!ready || !shown) {
    $('listing').textContent = '';
    return;
  }
  if (!shown.block) $('listing-view').scrollTop = 0;
  renderVisibleLines();
}

function lineHeight() {
  return parseFloat(getComputedStyle($('listing')).lineHeight) || 18;
}

/** @param {number} lines */
function spacerHeight(lines) {
  return Math.min(lines * lineHeight(), kMaxScrollHeight);
}

// The line at the top of the view, with its fraction. The view's scroll
// range maps onto the lines that can be at its top, up to the line after
// which the last one just fits: the same as one pixel row per line while
// the spacer is not capped, scaled when it is.
/** @param {HTMLElement} box @param {number} lines */
function topLine(box, lines) {
  const height = lineHeight();
  const range = spacerHeight(lines) - box.clientHeight;
  if (range <= 0) return 0;
  return Math.min(1, box.scrollTop / range) * Math.max(0, lines - box.clientHeight / height);
}

function renderVisibleLines() {
  const shown = listing && listing.entry === current.selected && listing.state === 'ready' ? listing : null;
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
/** @param {Listing} shown @param {number} first @param {number} end */
async function fetchLines(shown, first, end) {
  if (shown.fetching) return;
  shown.fetching = true;
  // Busy while the lines in sight are on their way: what the view holds is
  // not yet what it is scrolled to.
  const view = $('listing-view');
  view.setAttribute('aria-busy', 'true');
  /** @type {Block | null} */
  let block = null;
  const reply = await lister.request({ kind: 'lines', first, count: end - first }, (message) => {
    if (message.kind === 'lines') block = { first, count: end - first, text: utf8.decode(message.bytes) };
  });
  shown.fetching = false;
  if (!listing || !listing.fetching) view.removeAttribute('aria-busy');
  if (listing !== shown || reply.kind === 'cancelled') return;
  // Set by the reply's handler, which the type checker does not follow.
  const got = /** @type {Block | null} */ (block);
  if (!got) {
    shown.state = 'failed';
    shown.reason = (reply.kind === 'failed' && reply.reason) || 'no lines';
    renderListing();
    return;
  }
  const firstBlock = !shown.block;
  shown.block = got;
  if (shown.entry !== current.selected) return;
  $('listing').textContent = got.text;
  if (firstBlock) renderListing();
  else renderVisibleLines();
}

// Lines per piece of a saved listing: the page holds one piece at a time.
const kSaveLines = 65536;

// The whole listing, a piece at a time, each handed to `write` before the
// next is asked for. Where the browser can write a file, into the one the
// modder picks; elsewhere into a download made of the pieces, which the
// browser keeps outside the page's memory.
async function saveListing() {
  const shown = listing;
  if (!shown || shown.state !== 'ready' || shown.saving || shown.lines === 0) return;
  const name = `${fileName(shown)}.listing.txt`;
  let handle;
  try {
    handle = await pickSaveFile(name);
  } catch (error) {
    const { name: kind, message } = /** @type {Error} */ (error);
    if (kind !== 'AbortError') setNotice(`The listing was not saved: the browser did not open a place for it: ${message}`);
    return;
  }
  if (handle) await writeListing(shown, handle);
  else await downloadListing(shown, name);
}

// Into a file the modder picked; behind the picker, so the tests start here.
/** @param {Listing} shown @param {FileSystemFileHandle} handle */
async function writeListing(shown, handle) {
  /** @type {FileSystemWritableFileStream} */
  let writable;
  try {
    writable = await handle.createWritable();
  } catch (error) {
    listingNotSaved(shown, /** @type {Error} */ (error).message);
    return;
  }
  const done = await eachListingPiece(shown, (bytes) => writable.write(/** @type {Uint8Array<ArrayBuffer>} */ (bytes)));
  if (done) await writable.close().catch((error) => listingNotSaved(shown, error.message));
  else await writable.abort().catch(() => {});
}

/** @param {Listing} shown @param {string} name */
async function downloadListing(shown, name) {
  /** @type {Blob[]} */
  const pieces = [];
  const keep = (/** @type {Uint8Array} */ bytes) => {
    pieces.push(new Blob([/** @type {Uint8Array<ArrayBuffer>} */ (bytes)]));
  };
  if (await eachListingPiece(shown, keep)) download(pieces, name, 'text/plain');
}

/** @param {Listing} shown @param {string} reason */
function listingNotSaved(shown, reason) {
  setNotice(`error: ${fileName(shown)}: the listing was not saved: ${reason}`);
}

// Asks the lister for the listing a piece at a time and hands each to
// `write`; true once all were written, false when the work stopped (the
// failure told).
/**
 * @param {Listing} shown
 * @param {(bytes: Uint8Array) => unknown} write
 */
async function eachListingPiece(shown, write) {
  shown.saving = '0 %';
  renderListing();
  try {
    for (let first = 0; first < shown.lines; first += kSaveLines) {
      /** @type {Uint8Array | null} */
      let bytes = null;
      const reply = await lister.request({ kind: 'lines', first, count: Math.min(kSaveLines, shown.lines - first) },
        (message) => {
          if (message.kind === 'lines') bytes = message.bytes;
        });
      if (reply.kind === 'cancelled' || listing !== shown) return false;
      if (reply.kind !== 'done' || !bytes) {
        listingNotSaved(shown, reply.kind === 'failed' ? reply.reason : 'no lines');
        return false;
      }
      await write(bytes);
      shown.saving = `${Math.min(100, Math.floor((100 * (first + kSaveLines)) / shown.lines))} %`;
      renderListing();
    }
    return true;
  } catch (error) {
    listingNotSaved(shown, /** @type {Error} */ (error).message);
    return false;
  } finally {
    shown.saving = null;
    if (listing === shown) renderListing();
  }
}

export function setUpListing() {
  $('save-listing').addEventListener('click', saveListing);
  $('listing-view').addEventListener('scroll', () => requestAnimationFrame(renderVisibleLines), { passive: true });
  new ResizeObserver(() => renderVisibleLines()).observe($('listing-view'));
  listen('choice', closeListing);
  listen('selected', ({ previous }) => {
    if (current.selected && current.selected !== previous) openListing(current.selected);
  });
  listen('entry', ({ entry, aspect }) => {
    if (entry === current.selected && (aspect === 'loaded' || aspect === 'reloaded')) openListing(entry);
  });
}
