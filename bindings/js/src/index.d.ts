// The package in Node, as ES module (index.js) and CommonJS (index.cjs, with
// index.d.cts a copy of this file); browser.d.ts is the browser entry's.

/**
 * A failed call of the library: `message` is its one line, `status` its status
 * number (1 a wrong argument, such as a text with a NUL in it; 3 refused, the
 * script did not load whole; 4 the file could not be written).
 */
export class QuorlcError extends Error {
  readonly name: 'QuorlcError';
  readonly status: number;
  constructor(message: string, status: number);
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
   * content. A read-only file is refused. Every failure throws QuorlcError ("PATH: cannot save: REASON").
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
   * Node only: reads the file at `path` and loads it. A file that cannot be read (missing, a folder) still gives a
   * Script, not loaded, whose loadFailure says why ("no such file", "is a folder").
   */
  openFile(path: string): Promise<Script>;
}

/** Loads the library once; every call gives the same instance. */
export function loadQuorlc(): Promise<Quorlc>;
