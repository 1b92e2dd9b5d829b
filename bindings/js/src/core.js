// Compiled QuorlC scripts in JavaScript: the quorlc library in WebAssembly
// behind a small object interface, the same in every environment. Bytes are
// Uint8Arrays; texts are strings, decoded as UTF-8 with U+FFFD for a stray
// byte. The entries add what their environment has: index.js the files of
// Node, browser.js nothing.

const OK = 0;
export const ERROR_ARGUMENT = 1;
const ERROR_NO_MEMORY = 2;
export const ERROR_REFUSED = 3;
export const ERROR_SAVE = 4;
const SAVE_AS_READ = 1;
const LOAD_STATES = ['not_loaded', 'header_only', 'body_rejected', 'loaded'];
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8');

/**
 * A failed call of the library: `message` is its one line, `status` its
 * status number and `code` its cause for programs: Node's errno name for a
 * file the system refused ('ENOENT', 'EISDIR', 'EACCES', 'EROFS', ...), then
 * with the `path` and the `syscall` ('open', 'rename') as Node's own file
 * errors have them; else the library's own ('QUORLC_NOT_A_SCRIPT', ...).
 */
export class QuorlcError extends Error {
  constructor(message, status, { code = 'QUORLC_INTERNAL', path, syscall } = {}) {
    super(message);
    this.name = 'QuorlcError';
    this.status = status;
    this.code = code;
    if (path !== undefined) this.path = path;
    if (syscall !== undefined) this.syscall = syscall;
  }
}

const LETTER_ESCAPES = new Map([['\0', '\\0'], ['\x07', '\\a'], ['\b', '\\b'], ['\t', '\\t'], ['\n', '\\n'], ['\r', '\\r']]);

// `text` as one line, its control characters escaped as the library escapes
// those of a path in its messages ("\n", "\x01", "\u2028").
export function oneLine(text) {
  return text.replace(/[\x00-\x1f\x7f-\x9f\u2028\u2029]/g, (character) => {
    const code = character.charCodeAt(0);
    if (LETTER_ESCAPES.has(character)) return LETTER_ESCAPES.get(character);
    return code <= 0x7f ? `\\x${code.toString(16).padStart(2, '0')}` : `\\u${code.toString(16).padStart(4, '0')}`;
  });
}

// `text` for the library, refused when it holds a NUL, at which C would end
// it early: a path would name another file, a role another role.
export function whole(text, argument) {
  if (typeof text !== 'string') throw new TypeError(`${argument} is not a string`);
  if (text.includes('\0')) {
    throw new QuorlcError(`${argument} contains a NUL character`, ERROR_ARGUMENT, { code: 'QUORLC_ARGUMENT' });
  }
  return text;
}

// Calls and memory of one module instance.
class Native {
  constructor(module) {
    this.m = module;
  }

  // The heap views are replaced when the memory grows, so they are taken anew each time.
  get u8() {
    return this.m.HEAPU8;
  }

  u32(pointer) {
    return this.m.HEAPU32[pointer >>> 2];
  }

  // Runs `use` with `size` bytes of zeroed scratch memory.
  withScratch(size, use) {
    const pointer = this.m._malloc(size);
    if (!pointer) throw new QuorlcError('out of memory', ERROR_NO_MEMORY, { code: 'QUORLC_NO_MEMORY' });
    this.u8.fill(0, pointer, pointer + size);
    try {
      return use(pointer);
    } finally {
      this.m._free(pointer);
    }
  }

  // Copies `bytes` into the heap, followed by a zero byte, for the call `use`.
  withBytes(bytes, use) {
    return this.withScratch(bytes.length + 1, (pointer) => {
      this.u8.set(bytes, pointer);
      return use(pointer);
    });
  }

  withText(text, use) {
    return this.withBytes(encoder.encode(text), use);
  }

  bytesAt(pointer, length) {
    return pointer && length ? this.u8.slice(pointer, pointer + length) : new Uint8Array(0);
  }

  textAt(pointer, length) {
    return decoder.decode(this.bytesAt(pointer, length));
  }

  cString(pointer) {
    if (!pointer) return '';
    const end = this.u8.indexOf(0, pointer);
    return this.textAt(pointer, end - pointer);
  }

  // The constant code of a cause ('ENOENT', 'QUORLC_NOT_A_SCRIPT'); null for none.
  causeCode(cause) {
    return this.cString(this.m._quorlc_cause_code(cause)) || null;
  }

  check(status) {
    if (status === OK) return;
    const code = this.causeCode(this.m._quorlc_last_cause()) ?? 'QUORLC_INTERNAL';
    throw new QuorlcError(this.cString(this.m._quorlc_last_error()), status, { code });
  }

  // A text or bytes that a function gives as a pointer and writes the length of.
  sized(call) {
    return this.withScratch(4, (length) => {
      const pointer = call(length);
      return [pointer, this.u32(length)];
    });
  }

  // A text that a function hands to the caller, who frees it.
  ownedText(call) {
    return this.withScratch(8, (out) => {
      const status = call(out, out + 4);
      const pointer = this.u32(out);
      try {
        this.check(status);
        return this.textAt(pointer, this.u32(out + 4));
      } finally {
        this.m._quorlc_free(pointer);
      }
    });
  }

  identity(bytes) {
    const id = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    if (id.length !== 16) throw new RangeError(`an identity is 16 bytes, not ${id.length}`);
    return id;
  }
}

const handles = new FinalizationRegistry(({ native, handle }) => native.m._quorlc_close(handle));

/** One compiled script; close() releases it. */
export class Script {
  #native;
  #handle;

  constructor(native, handle) {
    this.#native = native;
    this.#handle = handle;
    handles.register(this, { native, handle }, this);
  }

  get #h() {
    if (!this.#handle) throw new Error('the script is closed');
    return this.#handle;
  }

  #call(name, ...args) {
    return this.#native.m[`_quorlc_${name}`](this.#h, ...args);
  }

  #text(name) {
    const [pointer, length] = this.#native.sized((lengthOut) => this.#call(name, lengthOut));
    return this.#native.textAt(pointer, length);
  }

  #bytes(name) {
    const [pointer, length] = this.#native.sized((lengthOut) => this.#call(name, lengthOut));
    return this.#native.bytesAt(pointer, length);
  }

  #entries(name, words) {
    const count = this.#call(`${name}_count`);
    const entries = [];
    for (let index = 0; index < count; ++index) {
      entries.push(
        this.#native.withScratch(4 * words, (out) => {
          const pointers = Array.from({ length: Math.min(words, 2) }, (_, i) => out + 4 * i);
          this.#native.check(this.#call(name, index, ...pointers));
          return Array.from({ length: words }, (_, i) => this.#native.u32(out + 4 * i));
        }),
      );
    }
    return entries;
  }

  close() {
    if (!this.#handle) return;
    handles.unregister(this);
    this.#native.m._quorlc_close(this.#handle);
    this.#handle = 0;
  }

  get path() { return this.#text('path'); }
  get loadState() { return LOAD_STATES[this.#call('load_state_of')]; }
  get loadFailure() { return this.#text('load_failure') || null; }
  get loadFailureCode() { return this.#native.causeCode(this.#call('load_cause')); }
  get magicFlags() { return this.#call('magic_flags') >>> 0; }
  get name() { return this.#bytes('name'); }
  get type() { return this.#call('type') >>> 0; }
  get typeName() { return this.#text('type_name'); }

  get id() {
    return this.#native.withScratch(16, (out) => (this.#call('id', out) ? this.#native.bytesAt(out, 16) : null));
  }
  get idText() { return this.#native.cString(this.#call('id_text')) || null; }
  get idHex() { return this.#native.cString(this.#call('id_hex')) || null; }
  get role() {
    return this.#native.withScratch(8, (out) => {
      this.#native.check(this.#call('role', out, out + 4));
      return this.#native.textAt(this.#native.u32(out), this.#native.u32(out + 4)) || null;
    });
  }

  get globalMemorySize() { return this.#call('global_memory_size') >>> 0; }
  get readOnlyMemory() { return this.#bytes('read_only_memory'); }
  get code() { return this.#bytes('code'); }
  get states() { return this.#entries('state', 1).map(([entry]) => entry); }
  get events() { return this.#entries('event', 1).map(([entry]) => entry); }
  get functionRefs() { return this.#entries('function_ref', 2).map(([position, fn]) => ({ position, function: fn })); }
  get commands() {
    const count = this.#call('command_count');
    const commands = [];
    for (let index = 0; index < count; ++index) {
      commands.push(
        this.#native.withScratch(20, (out) => {
          this.#native.check(this.#call('command', index, out, out + 4));
          return { entry: this.#native.u32(out), extra: [1, 2, 3, 4].map((i) => this.#native.u32(out + 4 * i)) };
        }),
      );
    }
    return commands;
  }

  setRole(role) {
    this.#native.withText(whole(role, 'role'), (text) => this.#native.check(this.#call('set_role', text)));
  }
  setId(id) {
    this.#native.withBytes(this.#native.identity(id), (bytes) => this.#native.check(this.#call('set_id', bytes)));
  }
  setName(name) {
    const bytes = typeof name === 'string' ? encoder.encode(name) : name;
    this.#native.withBytes(bytes, (pointer) => this.#native.check(this.#call('set_name', pointer, bytes.length)));
  }

  toBytes({ asRead = false } = {}) {
    return this.#native.withScratch(8, (out) => {
      const status = this.#call('save_bytes', asRead ? SAVE_AS_READ : 0, out, out + 4);
      const pointer = this.#native.u32(out);
      try {
        this.#native.check(status);
        return this.#native.bytesAt(pointer, this.#native.u32(out + 4));
      } finally {
        this.#native.m._quorlc_free(pointer);
      }
    });
  }

  report() { return this.#native.ownedText((text, length) => this.#call('report', text, length)); }
  listing() { return this.#native.ownedText((text, length) => this.#call('listing', text, length)); }
}

// Quorlc's words for a cause, { text, code }: for the entry that reads and
// writes files, so that its errors say what the library's would.
export const causeWords = Symbol('causeWords');

/** The library, loaded once by loadQuorlc(). */
export class Quorlc {
  #native;
  #Script;

  // `ScriptType`: the class of the scripts it opens, Script or an entry's own.
  constructor(module, ScriptType = Script) {
    this.#native = new Native(module);
    this.#Script = ScriptType;
  }

  get version() { return this.#native.cString(this.#native.m._quorlc_version()); }

  get knownIds() {
    const native = this.#native;
    const count = native.m._quorlc_known_id_count();
    const entries = [];
    for (let index = 0; index < count; ++index) {
      entries.push(
        native.withScratch(24, (out) => {
          native.check(native.m._quorlc_known_id(index, out, out + 16, out + 20));
          const option = native.u32(out + 20);
          return { id: native.bytesAt(out, 16), role: native.cString(native.u32(out + 16)), option: option ? native.cString(option) : null };
        }),
      );
    }
    return entries;
  }

  roleOfId(id) {
    return this.#native.withBytes(this.#native.identity(id), (bytes) => this.#native.cString(this.#native.m._quorlc_role_of_id(bytes)));
  }

  open(path, bytes) {
    const native = this.#native;
    const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    return native.withText(whole(path, 'path'), (text) =>
      native.withBytes(data, (pointer) =>
        native.withScratch(4, (out) => {
          native.check(native.m._quorlc_open_bytes(text, pointer, data.length, out));
          return new this.#Script(native, native.u32(out));
        }),
      ),
    );
  }

  [causeWords](cause) {
    return { text: this.#native.cString(this.#native.m._quorlc_cause_text(cause)), code: this.#native.causeCode(cause) };
  }
}

// An entry's loadQuorlc: `load` runs once, and every call gives its promise.
export function loadOnce(load) {
  let loading = null;
  return () => {
    loading ??= load();
    return loading;
  };
}
