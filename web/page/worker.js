// @ts-check
// The page's worker: the library, compiled to WebAssembly, behind its C
// interface. The page runs two of these: one loads and saves scripts, the
// other keeps the script whose listing is in view open and hands out its
// lines, so that a listing never holds up the next file. The page posts one
// request at a time to each. An 'inspect', 'heads', 'save' or 'give'
// request starts from the file's bytes and releases all it made before it
// ends; a listing stays open until the next 'open-listing'. WebAssembly memory never shrinks, though:
// each reply says how large it has grown, and the page replaces a worker that
// grew past what it wants to keep. The requests and replies are those of
// messages.js.
import { stampOf } from './changes.js';
import { kLoadStates } from './messages.js';
import { sameBytes, writeOver } from './write-over.js';

/** @typedef {import('./messages.js').Reply | import('./messages.js').Start} Sent */
/** @typedef {QuorlcModule} Lib */

const kReadSlice = 8 * 1024 * 1024;
// A body too big to load still has its header in the file's first bytes;
// this much of it unpacks within the page's memory even for a bomb.
const kHeaderPrefix = 64 * 1024;
// What a folder's table reads of each file: enough for a script's header
// (and the whole of a small script); a header that runs past it is read
// again from kHeaderPrefix bytes.
const kHeadPrefix = 4096;
const QUORLC_OK = 0;
const QUORLC_ERROR_NO_MEMORY = 2;
const QUORLC_ERROR_LISTING = 5;
const QUORLC_LOADED = 3;

// Compiled at once (see the build); a failure to start rejects the promise.
const library = new Promise((resolve) => resolve(createQuorlcModule().ready));
const utf8 = new TextDecoder();

/** @param {Sent} message @param {Transferable[]} [transfer] */
function post(message, transfer = []) {
  self.postMessage(message, transfer);
}

// Calls into the library that hand out memory or may run out of it go
// through these, so that a failure is a thrown Error with the library's reason.
class LibraryError extends Error {
  /** @param {string} message @param {number} [status] @param {boolean} [gone] */
  constructor(message, status, gone = false) {
    super(message);
    this.status = status;
    this.gone = gone;
  }
}

/** @param {Lib} lib @param {number} status */
function lastError(lib, status) {
  const reason = lib.UTF8ToString(lib._quorlc_last_error());
  if (reason) return reason;
  return status === QUORLC_ERROR_NO_MEMORY ? 'out of memory' : `failed with status ${status}`;
}

// Runs `body` with a stack area of `count` pointer-sized slots for the
// library's out-parameters, freed afterwards.
/**
 * @template T
 * @param {Lib} lib @param {number} count @param {(slots: number) => T} body
 * @returns {T}
 */
function withSlots(lib, count, body) {
  const slots = lib._malloc(4 * count);
  if (!slots) throw new LibraryError('out of memory', QUORLC_ERROR_NO_MEMORY);
  lib.HEAPU32.fill(0, slots >>> 2, (slots >>> 2) + count);
  try {
    return body(slots);
  } finally {
    lib._free(slots);
  }
}

// Copies a C string of known length out of the module's memory.
/** @param {Lib} lib @param {number} pointer @param {number} length */
function bytesAt(lib, pointer, length) {
  return lib.HEAPU8.slice(pointer, pointer + length);
}

/** @param {Lib} lib @param {(script: number, length: number) => number} getter @param {number} script */
function textOf(lib, getter, script) {
  return withSlots(lib, 1, (lengthSlot) => {
    const pointer = getter(script, lengthSlot);
    return utf8.decode(bytesAt(lib, pointer, lib.HEAPU32[lengthSlot >>> 2]));
  });
}

// Text the library made for the caller (report, saved bytes, lines): its
// bytes, and the status that came with them. Throws unless the status is one
// of `accepted`.
/**
 * @param {Lib} lib @param {(text: number, length: number) => number} call @param {number[]} [accepted]
 * @returns {{ bytes: Uint8Array, error: string }}
 */
function ownedBytes(lib, call, accepted = [QUORLC_OK]) {
  return withSlots(lib, 2, (slots) => {
    const status = call(slots, slots + 4);
    if (!accepted.includes(status)) throw new LibraryError(lastError(lib, status), status);
    const pointer = lib.HEAPU32[slots >>> 2];
    const bytes = bytesAt(lib, pointer, lib.HEAPU32[(slots >>> 2) + 1]);
    const error = status === QUORLC_OK ? '' : lastError(lib, status);
    lib._quorlc_free(pointer);
    return { bytes, error };
  });
}

// Reads the first `size` bytes of the file into the module's memory, telling
// the page how far it got when `id` is given, and opens them; the copy is
// freed once the library has loaded it. With `digest`, the SHA-256 of the
// bytes read goes into digest.value.
/**
 * @param {Lib} lib @param {number} id @param {File} file @param {number} [size]
 * @param {{ value?: string } | null} [digest]
 * @returns {Promise<number>} the script
 */
async function openFile(lib, id, file, size = file.size, digest = null) {
  const bytes = lib._malloc(Math.max(size, 1));
  if (!bytes) throw new LibraryError('out of memory', QUORLC_ERROR_NO_MEMORY);
  try {
    // Slices of a few MiB: few enough to cost nothing, enough to show progress.
    for (let offset = 0; offset < size; offset += kReadSlice) {
      const slice = await readSlice(file, offset, Math.min(offset + kReadSlice, size));
      lib.HEAPU8.set(slice, bytes + offset);
      if (id) post({ id, kind: 'progress', stage: 'reading', done: offset + slice.length, total: size });
    }
    if (digest) digest.value = hex(await crypto.subtle.digest('SHA-256', lib.HEAPU8.subarray(bytes, bytes + size)));
    if (id) post({ id, kind: 'progress', stage: 'loading', done: 0, total: 0 });
    return openAt(lib, file.name, bytes, size);
  } finally {
    lib._free(bytes);
  }
}

// Bytes [start, end) of the file, all of them or a LibraryError.
/** @param {File} file @param {number} start @param {number} end */
async function readSlice(file, start, end) {
  let slice;
  try {
    slice = new Uint8Array(await file.slice(start, end).arrayBuffer());
  } catch (error) {
    // The browser's words for a file moved or replaced since it was
    // chosen blame permissions; the page says what to do instead.
    throw unreadable(error);
  }
  if (slice.length !== end - start) throw new LibraryError('cannot be read: the file changed while it was read');
  return slice;
}

/** @param {unknown} error */
function unreadable(error) {
  const { name, message } = /** @type {Error} */ (error);
  const gone = name === 'NotReadableError' || name === 'NotFoundError';
  return new LibraryError(`cannot be read: ${message}`, undefined, gone);
}

/** @param {ArrayBuffer} buffer */
function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Opens the `size` bytes at `bytes` in the module's memory as the file `fileName`.
/** @param {Lib} lib @param {string} fileName @param {number} bytes @param {number} size */
function openAt(lib, fileName, bytes, size) {
  const name = utf8Bytes(lib, fileName);
  try {
    return withSlots(lib, 1, (scriptSlot) => {
      const status = lib._quorlc_open_bytes(name, bytes, size, scriptSlot);
      if (status !== QUORLC_OK) throw new LibraryError(lastError(lib, status), status);
      return lib.HEAPU32[scriptSlot >>> 2];
    });
  } finally {
    lib._free(name);
  }
}

// A NUL-terminated UTF-8 copy of `text` in the module's memory; the caller frees it.
/** @param {Lib} lib @param {string} text */
function utf8Bytes(lib, text) {
  const encoded = new TextEncoder().encode(text);
  const pointer = lib._malloc(encoded.length + 1);
  if (!pointer) throw new LibraryError('out of memory', QUORLC_ERROR_NO_MEMORY);
  lib.HEAPU8.set(encoded, pointer);
  lib.HEAPU8[pointer + encoded.length] = 0;
  return pointer;
}

// The known identities that a setting option selects: role text and option,
// in the usage text's order.
/** @param {Lib} lib */
function roles(lib) {
  return withSlots(lib, 2, (slots) => {
    /** @type {import('./messages.js').Role[]} */
    const result = [];
    for (let i = 0; i < lib._quorlc_known_id_count(); ++i) {
      if (lib._quorlc_known_id(i, 0, slots, slots + 4) !== QUORLC_OK) continue;
      const option = lib.HEAPU32[(slots >>> 2) + 1];
      if (option) result.push({ role: lib.UTF8ToString(lib.HEAPU32[slots >>> 2]), option: lib.UTF8ToString(option) });
    }
    return result;
  });
}

/** @param {Lib} lib @param {number} script */
function roleOf(lib, script) {
  return withSlots(lib, 2, (slots) => {
    if (lib._quorlc_role(script, slots, slots + 4) !== QUORLC_OK) return '';
    return utf8.decode(bytesAt(lib, lib.HEAPU32[slots >>> 2], lib.HEAPU32[(slots >>> 2) + 1]));
  });
}

// What the page shows of a script: its report, identity and role.
/**
 * @param {Lib} lib @param {number} script
 * @returns {import('./messages.js').ScriptInfo}
 */
function describe(lib, script) {
  const state = lib._quorlc_load_state_of(script);
  return {
    loaded: state === QUORLC_LOADED,
    state: kLoadStates[state],
    failure: textOf(lib, lib._quorlc_load_failure, script),
    name: textOf(lib, lib._quorlc_name, script),
    type: textOf(lib, lib._quorlc_type_name, script),
    idText: lib.UTF8ToString(lib._quorlc_id_text(script)),
    idHex: lib.UTF8ToString(lib._quorlc_id_hex(script)),
    role: roleOf(lib, script),
    report: utf8.decode(ownedBytes(lib, (text, length) => lib._quorlc_report(script, text, length)).bytes),
  };
}

// Loads the file and tells the page what it holds. A file whose body does not
// fit in the page's memory fails, after the header that its first bytes hold
// has been shown.
/** @param {Lib} lib @param {number} id @param {File} file */
async function inspect(lib, id, file) {
  let script;
  /** @type {{ value?: string }} */
  const digest = {};
  try {
    script = await openFile(lib, id, file, file.size, digest);
  } catch (error) {
    if (!(error instanceof LibraryError) || error.status !== QUORLC_ERROR_NO_MEMORY) throw error;
    const header = await openFile(lib, 0, file, Math.min(file.size, kHeaderPrefix));
    try {
      post({ id, kind: 'loaded', ...describe(lib, header), headerOnly: true });
    } finally {
      lib._quorlc_close(header);
    }
    throw error;
  }
  try {
    post({ id, kind: 'loaded', ...describe(lib, script), digest: digest.value });
  } finally {
    lib._quorlc_close(script);
  }
}

// What a folder's table shows of each file ({ file } or { handle }), from its
// first bytes: its size and time, and its header's load state, role and reason, or
// why it cannot be read. A file no longer than those bytes was read whole,
// so its state is the file's own (`complete`). The files are read together,
// then opened one by one.
/** @param {Lib} lib @param {number} id @param {import('./messages.js').HeadItem[]} items */
async function heads(lib, id, items) {
  const read = await Promise.all(items.map(async ({ file, handle }) => {
    try {
      const found = file || await /** @type {FileSystemFileHandle} */ (handle).getFile().catch((error) => { throw unreadable(error); });
      return { file: found, prefix: await readSlice(found, 0, Math.min(found.size, kHeadPrefix)) };
    } catch (error) {
      if (!(error instanceof LibraryError)) throw error;
      return { reason: error.message, gone: error.gone };
    }
  }));
  /** @type {import('./messages.js').HeadResult[]} */
  const results = [];
  for (const { file, prefix, reason, gone } of read) {
    if (!file || !prefix) results.push({ reason, gone });
    else results.push(await headOf(lib, file, prefix).catch((error) => {
      if (!(error instanceof LibraryError)) throw error;
      return { stamp: stampOf(file), reason: error.message, gone: error.gone };
    }));
  }
  post({ id, kind: 'heads', results });
}

/**
 * @param {Lib} lib @param {File} file @param {Uint8Array} prefix
 * @returns {Promise<import('./messages.js').HeadResult>}
 */
async function headOf(lib, file, prefix) {
  let script = openBytes(lib, file.name, prefix);
  let size = prefix.length;
  if (lib._quorlc_load_state_of(script) === 0 && size < Math.min(file.size, kHeaderPrefix)) {
    lib._quorlc_close(script);
    size = Math.min(file.size, kHeaderPrefix);
    script = await openFile(lib, 0, file, size);
  }
  try {
    const state = lib._quorlc_load_state_of(script);
    return {
      stamp: stampOf(file),
      head: {
        complete: size === file.size,
        loaded: state === QUORLC_LOADED,
        state: kLoadStates[state],
        failure: textOf(lib, lib._quorlc_load_failure, script),
        role: roleOf(lib, script),
        idText: lib.UTF8ToString(lib._quorlc_id_text(script)),
      },
    };
  } finally {
    lib._quorlc_close(script);
  }
}

// Opens bytes the worker holds, through a copy in the module's memory.
/** @param {Lib} lib @param {string} name @param {Uint8Array} data */
function openBytes(lib, name, data) {
  const bytes = lib._malloc(Math.max(data.length, 1));
  if (!bytes) throw new LibraryError('out of memory', QUORLC_ERROR_NO_MEMORY);
  try {
    lib.HEAPU8.set(data, bytes);
    return openAt(lib, name, bytes, data.length);
  } finally {
    lib._free(bytes);
  }
}

// The open script with the role of `option`, as the library saves it; null
// when it is not a complete compiled script.
/** @param {Lib} lib @param {number} script @param {string} option */
function savedWithRole(lib, script, option) {
  if (lib._quorlc_load_state_of(script) !== QUORLC_LOADED) return null;
  const text = utf8Bytes(lib, option);
  try {
    const status = lib._quorlc_set_known_id(script, text);
    if (status !== QUORLC_OK) throw new LibraryError(lastError(lib, status), status);
  } finally {
    lib._free(text);
  }
  return ownedBytes(lib, (bytes, size) => lib._quorlc_save_bytes(script, 0, bytes, size)).bytes;
}

// Saves the file with the role of `option`, unless its bytes are no longer
// those whose SHA-256 is `expected` (when given): the file changed on disk.
/** @param {Lib} lib @param {number} id @param {File} file @param {string} option @param {string} expected */
async function save(lib, id, file, option, expected) {
  /** @type {{ value?: string }} */
  const digest = {};
  const script = await openFile(lib, id, file, file.size, digest);
  try {
    if (expected && digest.value !== expected) {
      post({ id, kind: 'changed' });
      return;
    }
    const saved = savedWithRole(lib, script, option);
    if (saved) post({ id, kind: 'saved', bytes: saved }, [saved.buffer]);
    else post({ id, kind: 'refused' });
  } finally {
    lib._quorlc_close(script);
  }
}

// Files given a role at once, each read, saved and written by the worker
// while others wait on the browser, which spends most of a small file's
// time in its own round trips.
const kGiveInFlight = 16;

// Gives each file the role of `option` and writes it over itself, the reply
// of each as it ends. A fault that may have broken the module stops the
// files not yet begun; those under way end first, so that no write is cut
// off unreported.
/** @param {Lib} lib @param {number} id @param {import('./messages.js').GiveItem[]} items @param {string} option */
async function give(lib, id, items, option) {
  let next = 0;
  /** @type {unknown[]} */
  const faults = [];
  const each = async () => {
    while (next < items.length) {
      const index = next++;
      try {
        const result = await givenOne(lib, items[index], option);
        post({ id, kind: 'given', index, result }, 'before' in result ? [result.before.buffer] : []);
      } catch (error) {
        faults.push(error);
        next = items.length;
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(kGiveInFlight, items.length) }, each));
  if (faults.length > 0) throw faults[0];
}

// One file of a 'give': its old bytes read whole (for Undo), checked
// against the digest the page read when it has one, saved with the role,
// written over the file and read back to check it.
/**
 * @param {Lib} lib @param {import('./messages.js').GiveItem} item @param {string} option
 * @returns {Promise<import('./messages.js').GiveResult>}
 */
async function givenOne(lib, { handle, digest }, option) {
  let file;
  let before;
  try {
    file = await handle.getFile();
    before = new Uint8Array(await file.arrayBuffer());
  } catch {
    return { failure: 'gone' };
  }
  if (digest && hex(await crypto.subtle.digest('SHA-256', before)) !== digest) return { failure: 'changed', file };
  let bytes;
  try {
    const script = openBytes(lib, file.name, before);
    try {
      bytes = savedWithRole(lib, script, option);
    } finally {
      lib._quorlc_close(script);
    }
  } catch (error) {
    if (!(error instanceof LibraryError)) throw error;
    return { failure: 'unsaved', reason: error.message };
  }
  if (!bytes) return { failure: 'refused' };
  try {
    await writeOver(handle, bytes);
  } catch (error) {
    return { failure: 'unwritten', reason: /** @type {Error} */ (error).message };
  }
  let written;
  try {
    written = await handle.getFile();
    if (!sameBytes(new Uint8Array(await written.arrayBuffer()), bytes)) return { failure: 'unchecked', file: written };
  } catch {
    return { failure: 'unchecked', file: written };
  }
  // The head of the bytes just checked is the file's; the page shows it in
  // the row without reading the file again.
  const head = await headOf(lib, written, bytes.subarray(0, kHeadPrefix)).then((found) => found.head, () => undefined);
  const digested = await crypto.subtle.digest('SHA-256', /** @type {Uint8Array<ArrayBuffer>} */ (bytes));
  return { before, written: hex(digested), file: written, head };
}

// ---- the listing in view ----------------------------------------------------

// The script whose listing the page shows, open between requests.
/** @type {{ script: number, count: number } | null} */
let listed = null;

/** @param {Lib} lib */
function closeListing(lib) {
  if (listed) lib._quorlc_close(listed.script);
  listed = null;
}

// Opens the file and counts its listing's lines, which indexes it: from then
// on any range of lines costs no more than a few thousand instructions.
/** @param {Lib} lib @param {number} id @param {File} file */
async function openListing(lib, id, file) {
  closeListing(lib);
  const script = await openFile(lib, 0, file);
  /** @type {number} */
  let count;
  let error = '';
  try {
    count = withSlots(lib, 2, (slot) => {
      const status = lib._quorlc_listing_line_count(script, slot);
      if (status === QUORLC_ERROR_LISTING) error = lastError(lib, status);
      else if (status !== QUORLC_OK) throw new LibraryError(lastError(lib, status), status);
      return Number(lib.HEAPU32[slot >>> 2]) + Number(lib.HEAPU32[(slot >>> 2) + 1]) * 2 ** 32;
    });
  } catch (failure) {
    lib._quorlc_close(script);
    throw failure;
  }
  listed = { script, count };
  post({ id, kind: 'listing', lines: count, error });
}

// Lines [first, first + count) of the open listing, as bytes; a listing
// whose code ends inside an instruction gives its lines before it.
/** @param {Lib} lib @param {number} first @param {number} count */
function listingLines(lib, first, count) {
  const open = listed;
  if (!open) throw new LibraryError('no listing is open');
  // The 64-bit line number goes in as two 32-bit halves (the module's i64 legalization).
  return ownedBytes(lib, (text, length) => lib._quorlc_listing_lines(open.script, first >>> 0,
    Math.floor(first / 2 ** 32), count >>> 0, Math.floor(count / 2 ** 32), text, length),
  [QUORLC_OK, QUORLC_ERROR_LISTING]).bytes;
}

/** @param {Lib} lib @param {number} id @param {number} first @param {number} count */
function lines(lib, id, first, count) {
  const bytes = listingLines(lib, first, count);
  post({ id, kind: 'lines', first, bytes }, [bytes.buffer]);
}


self.onmessage = async (event) => {
  /** @type {import('./messages.js').Posted} */
  const request = event.data;
  const { id } = request;
  /** @type {Lib | undefined} */
  let lib;
  try {
    const started = await library;
    lib = started;
    if (request.kind === 'inspect') await inspect(started, id, request.file);
    else if (request.kind === 'heads') await heads(started, id, request.items);
    else if (request.kind === 'save') await save(started, id, request.file, request.option, request.digest);
    else if (request.kind === 'give') await give(started, id, request.items, request.option);
    else if (request.kind === 'open-listing') await openListing(started, id, request.file);
    else if (request.kind === 'lines') lines(started, id, request.first, request.count);
    post({ id, kind: 'done', memory: started.HEAPU8.length });
  } catch (error) {
    // A LibraryError leaves the module sound; anything else (a trap, an
    // abort) may not have, so the page replaces the worker.
    const sound = error instanceof LibraryError;
    const thrown = /** @type {{ message?: string } | undefined} */ (error);
    const reason = sound ? error.message : `internal error: ${thrown && thrown.message ? thrown.message : error}`;
    post({ id, kind: 'failed', reason, gone: sound && error.gone, memory: lib ? lib.HEAPU8.length : 0, broken: !sound || !lib });
  }
};

library.then((lib) => post({ kind: 'ready', version: lib.UTF8ToString(lib._quorlc_version()), roles: roles(lib) }),
  (error) => post({ kind: 'broken', reason: String(error && error.message ? error.message : error) }));

