// @ts-check
// Every request the page posts to its workers and every reply they post
// back, declared once for both sides. A 'give' request saves files with a
// role and writes them over themselves, each file's reply as it ends. The page posts one request at a time
// to each worker; each request's replies carry its id and end with 'done' or
// 'failed'. 'ready' and 'broken' come once, when a worker starts.

// The library's load states, by their number in its C interface.
export const kLoadStates = /** @type {const} */ (['not loaded', 'header only', 'body rejected', 'loaded']);

/** @typedef {typeof kLoadStates[number]} LoadState */

/**
 * A setting option of the command line and the role it gives.
 * @typedef {{ role: string, option: string }} Role
 */

/**
 * What a load found in a whole file.
 * @typedef {object} ScriptInfo
 * @property {boolean} loaded
 * @property {LoadState} state
 * @property {string} failure
 * @property {string} name
 * @property {string} type
 * @property {string} idText
 * @property {string} idHex
 * @property {string} role
 * @property {string} report
 * @property {boolean} [headerOnly] only the header was loaded: the body is too big for the page
 */

/**
 * What a file's first bytes said, for a folder's list; `complete` when they
 * were the whole file.
 * @typedef {object} Head
 * @property {boolean} complete
 * @property {boolean} loaded
 * @property {LoadState} state
 * @property {string} failure
 * @property {string} role
 * @property {string} idText the identity, as the report gives it
 */

/**
 * One file of a 'heads' request: the File, or the handle to get it from.
 * @typedef {{ file: File | null, handle: FileSystemFileHandle | null }} HeadItem
 */

/**
 * What a 'heads' request found of one file: its size and time and its
 * head, or why it could not be read (`gone`: moved or replaced since it was
 * listed). Not the File: the page keeps none for a file it has a handle to.
 * @typedef {{ stamp?: import('./changes.js').Stamp, head?: Head, reason?: string, gone?: boolean }} HeadResult
 */

/**
 * One file of a 'give' request: the handle to read it from and write it
 * back through, and the SHA-256 (hex) of the bytes the page read, '' when it
 * read none whole.
 * @typedef {{ handle: FileSystemFileHandle, digest: string }} GiveItem
 */

/**
 * How a 'give' went for one file. Saved: its old bytes, the SHA-256 (hex)
 * of those written, the file read back and its head (unless the library
 * could not open it). Else why not: `gone`
 * (it could not be read), `changed` (not the bytes the page read; `file` as
 * it is now), `refused` (not a complete compiled script), `unsaved` (the
 * library could not save it; `reason`), `unwritten` (the browser could not
 * write it and left it as it was; `reason`), `unchecked` (written, but
 * reading it back did not give those bytes; `file` when it could be read).
 * @typedef {{ before: Uint8Array, written: string, file: File, head?: Head }
 *   | { failure: 'gone' | 'changed' | 'refused' | 'unsaved' | 'unwritten' | 'unchecked', reason?: string,
 *       file?: File }} GiveResult
 */

/**
 * @typedef {{ kind: 'inspect', file: File }
 *   | { kind: 'heads', items: HeadItem[] }
 *   | { kind: 'save', file: File, option: string, digest: string }
 *   | { kind: 'give', items: GiveItem[], option: string }
 *   | { kind: 'open-listing', file: File }
 *   | { kind: 'lines', first: number, count: number }} Request
 */

/** @typedef {Request & { id: number }} Posted */

/**
 * The replies to a request before its last; `digest` is the SHA-256 of the
 * bytes loaded, in hex.
 * @typedef {{ id: number, kind: 'progress', stage: 'reading' | 'loading', done: number, total: number }
 *   | ({ id: number, kind: 'loaded', digest?: string } & ScriptInfo)
 *   | { id: number, kind: 'heads', results: HeadResult[] }
 *   | { id: number, kind: 'saved', bytes: Uint8Array }
 *   | { id: number, kind: 'given', index: number, result: GiveResult }
 *   | { id: number, kind: 'changed' }
 *   | { id: number, kind: 'refused' }
 *   | { id: number, kind: 'listing', lines: number, error: string }
 *   | { id: number, kind: 'lines', first: number, bytes: Uint8Array }} Partial
 */

/**
 * The last reply to a request. `memory` is the worker's memory afterwards;
 * `broken` says the module may no longer be sound; 'cancelled' is the page's
 * own, for a request it dropped.
 * @typedef {{ id: number, kind: 'done', memory: number }
 *   | { id: number, kind: 'failed', reason: string, gone?: boolean, memory?: number, broken?: boolean }
 *   | { id: number, kind: 'cancelled' }} Last
 */

/** @typedef {Partial | Last} Reply */

/**
 * @typedef {{ kind: 'ready', version: string, roles: Role[] }
 *   | { kind: 'broken', reason: string }} Start
 */
