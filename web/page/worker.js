// The page's worker: the library, compiled to WebAssembly, behind its C
// interface. The page posts one request at a time. Every request starts from
// the file's bytes and releases all it made before it ends, so nothing of a
// script stays in the worker between requests. WebAssembly memory never
// shrinks, though: after a request that grew it past kRecycleSize, the reply
// asks the page for a fresh worker.
'use strict';

const kRecycleSize = 256 * 1024 * 1024;
const kReadSlice = 8 * 1024 * 1024;
const QUORLC_OK = 0;
const QUORLC_ERROR_NO_MEMORY = 2;
const QUORLC_ERROR_LISTING = 5;
const QUORLC_LOADED = 3;
const kLoadStates = ['not loaded', 'header only', 'body rejected', 'loaded'];

// Compiled at once (see the build); a failure to start rejects the promise.
const library = new Promise((resolve) => resolve(createQuorlcModule().ready));
const utf8 = new TextDecoder();

function post(message, transfer = []) {
  self.postMessage(message, transfer);
}

// Calls into the library that hand out memory or may run out of it go
// through these, so that a failure is a thrown Error with the library's reason.
class LibraryError extends Error {}

function lastError(lib, status) {
  const reason = lib.UTF8ToString(lib._quorlc_last_error());
  if (reason) return reason;
  return status === QUORLC_ERROR_NO_MEMORY ? 'out of memory' : `failed with status ${status}`;
}

// Runs `body` with a stack area of `count` pointer-sized slots for the
// library's out-parameters, freed afterwards.
function withSlots(lib, count, body) {
  const slots = lib._malloc(4 * count);
  if (!slots) throw new LibraryError('out of memory');
  lib.HEAPU32.fill(0, slots >>> 2, (slots >>> 2) + count);
  try {
    return body(slots);
  } finally {
    lib._free(slots);
  }
}

// Copies a C string of known length out of the module's memory.
function bytesAt(lib, pointer, length) {
  return lib.HEAPU8.slice(pointer, pointer + length);
}

function textOf(lib, getter, script) {
  return withSlots(lib, 1, (lengthSlot) => {
    const pointer = getter(script, lengthSlot);
    return utf8.decode(bytesAt(lib, pointer, lib.HEAPU32[lengthSlot >>> 2]));
  });
}

// Text the library made for the caller (report, listing, saved bytes): its
// bytes, and the status that came with them. Throws unless the status is one
// of `accepted`.
function ownedBytes(lib, call, accepted = [QUORLC_OK]) {
  return withSlots(lib, 2, (slots) => {
    const status = call(slots, slots + 4);
    if (!accepted.includes(status)) throw new LibraryError(lastError(lib, status));
    const pointer = lib.HEAPU32[slots >>> 2];
    const bytes = bytesAt(lib, pointer, lib.HEAPU32[(slots >>> 2) + 1]);
    const error = status === QUORLC_OK ? '' : lastError(lib, status);
    lib._quorlc_free(pointer);
    return { bytes, error };
  });
}

// Reads the file into the module's memory, telling the page how far it got,
// and opens it; the copy of the file is freed once the library has loaded it.
async function openFile(lib, id, file) {
  const size = file.size;
  const bytes = lib._malloc(Math.max(size, 1));
  if (!bytes) throw new LibraryError('out of memory');
  try {
    // Slices of a few MiB: few enough to cost nothing, enough to show progress.
    for (let offset = 0; offset < size; offset += kReadSlice) {
      let slice;
      try {
        slice = new Uint8Array(await file.slice(offset, offset + kReadSlice).arrayBuffer());
      } catch (error) {
        throw new LibraryError(`cannot be read: ${error.message}`);
      }
      if (slice.length !== Math.min(kReadSlice, size - offset)) {
        throw new LibraryError('cannot be read: the file changed while it was read');
      }
      lib.HEAPU8.set(slice, bytes + offset);
      post({ id, kind: 'progress', stage: 'reading', done: offset + slice.length, total: size });
    }
    post({ id, kind: 'progress', stage: 'loading', done: 0, total: 0 });
    const name = utf8Bytes(lib, file.name);
    try {
      return withSlots(lib, 1, (scriptSlot) => {
        const status = lib._quorlc_open_bytes(name, bytes, size, scriptSlot);
        if (status !== QUORLC_OK) throw new LibraryError(lastError(lib, status));
        return lib.HEAPU32[scriptSlot >>> 2];
      });
    } finally {
      lib._free(name);
    }
  } finally {
    lib._free(bytes);
  }
}

// A NUL-terminated UTF-8 copy of `text` in the module's memory; the caller frees it.
function utf8Bytes(lib, text) {
  const encoded = new TextEncoder().encode(text);
  const pointer = lib._malloc(encoded.length + 1);
  if (!pointer) throw new LibraryError('out of memory');
  lib.HEAPU8.set(encoded, pointer);
  lib.HEAPU8[pointer + encoded.length] = 0;
  return pointer;
}

function options(lib) {
  const count = lib._quorlc_known_id_count();
  const result = [];
  for (let i = 0; i < count; ++i) {
    const option = lib._quorlc_known_id_option(i);
    if (option) result.push(lib.UTF8ToString(option));
  }
  return result;
}

// The identity each setting option gives, as the script would carry it.
// Changes the script's identity: call it last.
function roleIds(lib, script) {
  return options(lib).map((option) => {
    const text = utf8Bytes(lib, option);
    try {
      const status = lib._quorlc_set_known_id(script, text);
      return { option, id: status === QUORLC_OK ? lib.UTF8ToString(lib._quorlc_id_text(script)) : '' };
    } finally {
      lib._free(text);
    }
  });
}

// Line starts of a listing, so that the page can show any range of lines
// without splitting the whole text.
function lineStarts(bytes) {
  let count = 0;
  for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) ++count;
  const lastEnds = bytes.length === 0 || bytes[bytes.length - 1] === 10;
  const starts = new Uint32Array(count + (lastEnds ? 1 : 2));
  let line = 1;
  for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 10) starts[line++] = i + 1;
  starts[starts.length - 1] = bytes.length;
  return starts;
}

async function inspect(lib, id, file) {
  const script = await openFile(lib, id, file);
  try {
    const state = lib._quorlc_load_state_of(script);
    const loaded = state === QUORLC_LOADED;
    const report = ownedBytes(lib, (text, length) => lib._quorlc_report(script, text, length));
    post({
      id,
      kind: 'loaded',
      loaded,
      state: kLoadStates[state],
      failure: textOf(lib, lib._quorlc_load_failure, script),
      name: textOf(lib, lib._quorlc_name, script),
      type: textOf(lib, lib._quorlc_type_name, script),
      idText: lib.UTF8ToString(lib._quorlc_id_text(script)),
      idHex: lib.UTF8ToString(lib._quorlc_id_hex(script)),
      report: utf8.decode(report.bytes),
    });
    post({ id, kind: 'progress', stage: 'listing', done: 0, total: 0 });
    let listing;
    try {
      listing = ownedBytes(lib, (text, length) => lib._quorlc_listing(script, text, length),
        [QUORLC_OK, QUORLC_ERROR_LISTING]);
    } catch (error) {
      if (!(error instanceof LibraryError)) throw error;
      listing = { bytes: new Uint8Array(0), error: `code listing: ${error.message}` };
    }
    const starts = lineStarts(listing.bytes);
    post({ id, kind: 'listing', bytes: listing.bytes, starts, error: listing.error },
      [listing.bytes.buffer, starts.buffer]);
    if (loaded) post({ id, kind: 'roles', roles: roleIds(lib, script) });
  } finally {
    lib._quorlc_close(script);
  }
}

async function save(lib, id, file, option) {
  const script = await openFile(lib, id, file);
  try {
    if (lib._quorlc_load_state_of(script) !== QUORLC_LOADED) {
      post({ id, kind: 'refused' });
      return;
    }
    const text = utf8Bytes(lib, option);
    try {
      const status = lib._quorlc_set_known_id(script, text);
      if (status !== QUORLC_OK) throw new LibraryError(lastError(lib, status));
    } finally {
      lib._free(text);
    }
    const saved = ownedBytes(lib, (bytes, size) => lib._quorlc_save_bytes(script, 0, bytes, size));
    post({ id, kind: 'saved', bytes: saved.bytes }, [saved.bytes.buffer]);
  } finally {
    lib._quorlc_close(script);
  }
}

self.onmessage = async (event) => {
  const { id, kind, file, option } = event.data;
  let lib;
  try {
    lib = await library;
    if (kind === 'inspect') await inspect(lib, id, file);
    else if (kind === 'save') await save(lib, id, file, option);
    post({ id, kind: 'done', recycle: lib.HEAPU8.length > kRecycleSize });
  } catch (error) {
    // A LibraryError leaves the module sound; anything else (a trap, an
    // abort) may not have, so the page replaces the worker.
    const reason = error instanceof LibraryError ? error.message : `internal error: ${error && error.message ? error.message : error}`;
    post({ id, kind: 'failed', reason, recycle: !(error instanceof LibraryError) || !lib || lib.HEAPU8.length > kRecycleSize });
  }
};

library.then((lib) => post({ kind: 'ready', version: lib.UTF8ToString(lib._quorlc_version()), options: options(lib) }),
  (error) => post({ kind: 'broken', reason: String(error && error.message ? error.message : error) }));
