// The package in Node, as ES module (index.js) and CommonJS (index.cjs, with
// index.d.cts a copy of this file); browser.d.ts is the browser entry's.

/**
 * Why a file could not be opened or saved, as Node's own file errors name it. 'EACCES' is also a file that is
 * read-only (the library refuses to replace one, whoever runs it).
 */
export type QuorlcFileErrorCode = 'ENOENT' | 'EISDIR' | 'EACCES' | 'EROFS' | 'ENOSPC' | 'EBUSY' | 'ENAMETOOLONG'
  /** A device, a pipe or a socket. */
  | 'QUORLC_NOT_A_REGULAR_FILE'
  /** Any other failure of the system's; the message gives the system's reason. */
  | 'QUORLC_SYSTEM';

/** The library's own causes. */
export type QuorlcOwnErrorCode =
  /** No complete script header: not a compiled script. */
  | 'QUORLC_NOT_A_SCRIPT'
  /** The header was read but no body follows it: damaged or cut short. */
  | 'QUORLC_NO_BODY'
  /** A body was found, but its magic, version or fields are wrong. */
  | 'QUORLC_BODY_DAMAGED'
  /** A role or option that names no known identity. */
  | 'QUORLC_UNKNOWN_ROLE'
  /** A script name longer than the 255 bytes a file can hold. */
  | 'QUORLC_SCRIPT_NAME_TOO_LONG'
  /** The code ends inside an instruction (listing()). */
  | 'QUORLC_CODE_CUT'
  | 'QUORLC_NO_MEMORY'
  /** An argument the call does not take, such as a text with a NUL in it. */
  | 'QUORLC_ARGUMENT'
  | 'QUORLC_STOPPED'
  /** Anything else. */
  | 'QUORLC_INTERNAL';

/** Every `code` a QuorlcError has. A later version may add codes. */
export type QuorlcErrorCode = QuorlcFileErrorCode | QuorlcOwnErrorCode;

/** Why a load stopped short (Script.loadFailureCode). */
export type LoadFailureCode = 'QUORLC_NOT_A_SCRIPT' | 'QUORLC_NO_BODY' | 'QUORLC_BODY_DAMAGED';

/**
 * A failed call of the library: `message` is its one line, `status` its status number (1 a wrong argument, such as
 * a text with a NUL in it; 3 refused: the script did not load whole, or its file could not be read; 4 the file
 * could not be written; 5 the code ends inside an instruction) and `code` its cause for programs. An error of a
 * file (openFile, saveFile) has the `path` given and the `syscall` that failed ('open' for opening; 'open',
 * 'write', 'rename', ... for saving), as Node's own file errors do.
 */
export class QuorlcError extends Error {
  readonly name: 'QuorlcError';
  readonly status: number;
  readonly code: QuorlcErrorCode;
  readonly path?: string;
  readonly syscall?: string;
  constructor(message: string, status: number, details?: { code?: QuorlcErrorCode; path?: string; syscall?: string });
}

export type LoadState = 'not_loaded' | 'header_only' | 'body_rejected' | 'loaded';

export interface KnownId {
  /** The identity's 16 bytes as stored. */
  id: Uint8Array;
  /** Its role, as "AI harvester". */
  role: string;
  /** The command-line option that sets it, as "--setaiharvesterid", or null. */
  option: string | null;
}

export interface Command {
  entry: number;
  extra: [number, number, number, number];
}

export interface FunctionRef {
  position: number;
  function: number;
}

export interface SaveOptions {
  /** Write a script that did not load whole as far as it was read. */
  asRead?: boolean;
}

/** One compiled script. Call close() when done with it. */
export interface Script {
  close(): void;

  readonly path: string;
  readonly loadState: LoadState;
  /** Why the load stopped short, or null once loaded. */
  readonly loadFailure: string | null;
  /** The same as a code, or null once loaded. */
  readonly loadFailureCode: LoadFailureCode | null;
  readonly magicFlags: number;
  readonly name: Uint8Array;
  readonly type: number;
  readonly typeName: string;

  /** The 16 identity bytes, or null when the script has none. */
  readonly id: Uint8Array | null;
  /** The identity grouped, "eaeaeaea-2151-2151-0000-000000000000", or null. */
  readonly idText: string | null;
  readonly idHex: string | null;
  /** The role ("tank", "unknown" for an identity that is not known), or null without an identity. */
  readonly role: string | null;

  readonly globalMemorySize: number;
  readonly readOnlyMemory: Uint8Array;
  readonly code: Uint8Array;
  readonly states: number[];
  readonly commands: Command[];
  readonly events: number[];
  readonly functionRefs: FunctionRef[];

  /**
   * Gives the script the identity of a role ("AI harvester") or of a setting option ("--setaiharvesterid").
   * Throws QuorlcError for a role with a NUL in it, and for a script that did not load whole (with the load's reason).
   */
  setRole(role: string): void;
  setId(id: Uint8Array | ArrayLike<number>): void;
  setName(name: Uint8Array | string): void;

  /** The bytes of the script file, as a save would write them. */
  toBytes(options?: SaveOptions): Uint8Array;
  /**
   * Node only: writes toBytes() to `path` as the library saves a file: into a new file beside it, flushed to the
   * disk and renamed over it, so the file holds its old content or the new one, whole. A failure that throws removes
   * the new file; a process killed while it is written and flushed leaves it (".NAME.quorlc-XXXXXX.tmp" in the same
   * folder), and it may be deleted. A symbolic link stays a link to the file it names; other hard links keep the old
   * content. A read-only file is refused. Every failure throws QuorlcError ("PATH: cannot save: REASON"), with the
   * `path` and, for a file the system or the library refused, Node's `code` ('EACCES' for a read-only file, 'EISDIR'
   * for a folder, 'ENOENT' for a missing folder) and the `syscall` that failed.
   */
  saveFile(path: string, options?: SaveOptions): Promise<void>;

  /** The header report, as the command line prints it. */
  report(): string;
  /** The annotated code listing; throws QuorlcError when the code ends inside an instruction. */
  listing(): string;
}

/** The loaded library. */
export interface Quorlc {
  readonly version: string;
  /** The 30 known identities: the 25 that an option sets, then the 5 that none does. */
  readonly knownIds: KnownId[];
  /** The role of a 16-byte identity, or "unknown". */
  roleOfId(id: Uint8Array | ArrayLike<number>): string;
  /** Loads a script from its file's bytes, recorded under `path`. */
  open(path: string, bytes: Uint8Array | ArrayBuffer): Script;
  /**
   * Node only: reads the file at `path` and loads it. A file that cannot be read rejects with QuorlcError ("PATH: no
   * such file", status 3) whose `code` is Node's ('ENOENT' missing, 'EISDIR' a folder, 'EACCES' no permission), with
   * `path` and `syscall` 'open'. A file that is no script, or a damaged one, opens for inspection: its loadState and
   * loadFailure say how far it got, and a change or a save throws.
   */
  openFile(path: string): Promise<Script>;
}

/** Loads the library once; every call gives the same instance. */
export function loadQuorlc(): Promise<Quorlc>;
