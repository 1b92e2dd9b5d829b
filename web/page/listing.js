// ---- the listing ---------------------------------------------------------------------------
// The view of the script's listing, which holds only the lines in sight, and
// saving it whole.

// Browsers cap an element's height; past this the listing's scroll range is
// scaled rather than one pixel row per line.
const kMaxScrollHeight = 8000000;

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
  // Busy while the lines in sight are on their way: what the view holds is
  // not yet what it is scrolled to.
  const view = $('listing-view');
  view.setAttribute('aria-busy', 'true');
  let block = null;
  const reply = await lister.request({ kind: 'lines', first, count: end - first }, (message) => {
    if (message.kind === 'lines') block = { first, count: end - first, text: utf8.decode(message.bytes) };
  });
  shown.fetching = false;
  if (!listing || !listing.fetching) view.removeAttribute('aria-busy');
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

// Lines per piece of a saved listing: the page holds one piece at a time.
const kSaveLines = 65536;

// The whole listing, a piece at a time, each handed to `write` before the
// next is asked for. Where the browser can write a file, into the one the
// modder picks; elsewhere into a download made of the pieces, which the
// browser keeps outside the page's memory.
async function saveListing() {
  const shown = listing;
  if (!shown || shown.state !== 'ready' || shown.saving || shown.lines === 0) return;
  const name = `${shown.entry.file.name}.listing.txt`;
  if (typeof window.showSaveFilePicker !== 'function') {
    await downloadListing(shown, name);
    return;
  }
  let handle;
  try {
    handle = await window.showSaveFilePicker({
      suggestedName: name, types: [{ description: 'Text', accept: { 'text/plain': ['.txt'] } }],
    });
  } catch (error) {
    if (error.name !== 'AbortError') {
      showNotice(`The listing was not saved: the browser did not open a place for it: ${error.message}`);
    }
    return;
  }
  await writeListing(shown, handle);
}

// Into a file the modder picked; behind the picker, so the tests start here.
async function writeListing(shown, handle) {
  let writable;
  try {
    writable = await handle.createWritable();
  } catch (error) {
    showNotice(`error: ${shown.entry.file.name}: the listing was not saved: ${error.message}`);
    return;
  }
  const done = await eachListingPiece(shown, (bytes) => writable.write(bytes));
  if (done) await writable.close().catch((error) => listingNotSaved(shown, error.message));
  else await writable.abort().catch(() => {});
}

async function downloadListing(shown, name) {
  const pieces = [];
  if (await eachListingPiece(shown, (bytes) => pieces.push(new Blob([bytes])))) download(pieces, name, 'text/plain');
}

function listingNotSaved(shown, reason) {
  showNotice(`error: ${shown.entry.file.name}: the listing was not saved: ${reason}`);
}

// Asks the lister for the listing a piece at a time and hands each to
// `write`; true once all were written, false when the work stopped (the
// failure told).
async function eachListingPiece(shown, write) {
  shown.saving = '0 %';
  renderListing();
  try {
    for (let first = 0; first < shown.lines; first += kSaveLines) {
      let bytes = null;
      const reply = await lister.request({ kind: 'lines', first, count: Math.min(kSaveLines, shown.lines - first) },
        (message) => {
          if (message.kind === 'lines') bytes = message.bytes;
        });
      if (reply.kind === 'cancelled' || listing !== shown) return false;
      if (reply.kind !== 'done') {
        listingNotSaved(shown, reply.reason);
        return false;
      }
      await write(bytes);
      shown.saving = `${Math.min(100, Math.floor((100 * (first + kSaveLines)) / shown.lines))} %`;
      renderListing();
    }
    return true;
  } catch (error) {
    listingNotSaved(shown, error.message);
    return false;
  } finally {
    shown.saving = null;
    if (listing === shown) renderListing();
  }
}
