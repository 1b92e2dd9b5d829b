// The files of openFile and saveFile, in Node only, with the causes the
// library gives when it reads or replaces a file itself (quorlc.h's
// quorlc_cause), for index.js to word as the library does. A save replaces the
// file as the library does where a file system has no nameless files: the
// bytes go to a new file beside the target, which is flushed to the disk and
// renamed over it, so the target holds its old content or its new one, whole,
// and a failure removes the new file. Node cannot make a nameless file, so a
// process killed while the new file is written and flushed leaves it behind.
// The calls of a save are synchronous, so that no other code of this process
// runs (and none ends it short of a kill) between making the new file and
// renaming or removing it.
import {
  closeSync,
  constants,
  fchmodSync,
  fchownSync,
  fsyncSync,
  lstatSync,
  openSync,
  readlinkSync,
  renameSync,
  statSync,
  unlinkSync,
  writeSync,
} from 'node:fs';
import { readFile, stat } from 'node:fs/promises';
import { randomInt } from 'node:crypto';
import { basename, dirname, isAbsolute, join } from 'node:path';
import { getSystemErrorMap } from 'node:util';

// The causes of quorlc.h that a file's failures have.
export const CAUSE = Object.freeze({
  NO_SUCH_FILE: 1,
  IS_FOLDER: 2,
  NOT_A_REGULAR_FILE: 3,
  NO_PERMISSION: 4,
  READ_ONLY_FILE: 5,
  READ_ONLY_FILE_SYSTEM: 6,
  NO_SPACE: 7,
  IN_USE: 8,
  NAME_TOO_LONG: 9,
  SYSTEM: 99,
});

// The cause of each of Node's codes that the library tells apart, as it
// maps the same errno values; any other code is CAUSE.SYSTEM.
const CAUSE_OF_CODE = new Map([
  ['ENOENT', CAUSE.NO_SUCH_FILE], ['EISDIR', CAUSE.IS_FOLDER],
  ['EACCES', CAUSE.NO_PERMISSION], ['EPERM', CAUSE.NO_PERMISSION], ['EROFS', CAUSE.READ_ONLY_FILE_SYSTEM],
  ['ENOSPC', CAUSE.NO_SPACE], ['EDQUOT', CAUSE.NO_SPACE], ['EBUSY', CAUSE.IN_USE], ['ETXTBSY', CAUSE.IN_USE],
  ['ENAMETOOLONG', CAUSE.NAME_TOO_LONG],
]);

// The C library's texts where Node's differ from them in more than the
// first letter.
const SYSTEM_TEXTS = new Map([
  ['EBUSY', 'Device or resource busy'],
  ['EEXIST', 'File exists'],
  ['EIO', 'Input/output error'],
  ['EISDIR', 'Is a directory'],
  ['ELOOP', 'Too many levels of symbolic links'],
  ['ENAMETOOLONG', 'File name too long'],
  ['ETXTBSY', 'Text file busy'],
  ['EXDEV', 'Invalid cross-device link'],
]);

// The reason of a failed call, as the C library words it ("No space left on
// device").
function systemText(error) {
  if (SYSTEM_TEXTS.has(error.code)) return SYSTEM_TEXTS.get(error.code);
  const text = typeof error.errno === 'number' ? getSystemErrorMap().get(error.errno)?.[1] : undefined;
  if (!text) return error.message;
  return text[0].toUpperCase() + text.slice(1);
}

// A failure of the file's: its cause, the call that met it, and for
// CAUSE.SYSTEM the system's reason ("Input/output error").
function failure(cause, syscall, error = null) {
  return { cause, syscall, systemText: error ? systemText(error) : '' };
}

function systemFailure(error, syscall) {
  return failure(CAUSE_OF_CODE.get(error.code) ?? CAUSE.SYSTEM, syscall, error);
}

/**
 * Reads the script file at `path`: `{ bytes }`, or `{ failure }` with the
 * cause the library gives a file it cannot read (failure() above). Every
 * failure is the open's, as it is in Node's own readFile.
 */
export async function readScriptFile(path) {
  let status;
  try {
    status = await stat(path);
  } catch (error) {
    // As the library's read: a file where a folder should be leaves no such file.
    if (error.code === 'ENOTDIR') return { failure: failure(CAUSE.NO_SUCH_FILE, 'open') };
    return { failure: systemFailure(error, 'open') };
  }
  if (status.isDirectory()) return { failure: failure(CAUSE.IS_FOLDER, 'open') };
  if (!status.isFile()) return { failure: failure(CAUSE.NOT_A_REGULAR_FILE, 'open') };
  try {
    return { bytes: await readFile(path) };
  } catch (error) {
    return { failure: systemFailure(error, 'open') };
  }
}

// The most bytes of the target's name that the new file's name keeps.
const STEM_BYTES = 32;
const NAME_LETTERS = '0123456789abcdefghijklmnopqrstuvwxyz';
const NAME_ATTEMPTS = 100;

// The new file's name beside `target`: hidden, the target's name cut to
// STEM_BYTES bytes where a character begins, and six letters or digits that
// no other save uses (".tank.qcs.quorlc-4f9k2x.tmp").
function temporaryName(target) {
  const name = Buffer.from(basename(target), 'utf8');
  let stem = Math.min(name.length, STEM_BYTES);
  while (stem > 0 && stem < name.length && (name[stem] & 0xc0) === 0x80) --stem;
  const letters = Array.from({ length: 6 }, () => NAME_LETTERS[randomInt(NAME_LETTERS.length)]).join('');
  return join(dirname(target), `.${name.subarray(0, stem).toString('utf8')}.quorlc-${letters}.tmp`);
}

// What cannot be examined is no link: the save then says what is wrong with it.
function isLink(path) {
  try {
    return lstatSync(path).isSymbolicLink();
  } catch {
    return false;
  }
}

// The file a chain of symbolic links finally names, so that the save lands
// on it and the links stay links: `{ target }` or `{ failure }`.
function resolveLinks(path) {
  let target = path;
  for (let hops = 0; hops < 40; ++hops) {
    if (!isLink(target)) return { target };
    try {
      const next = readlinkSync(target);
      target = isAbsolute(next) ? next : join(dirname(target), next);
    } catch (error) {
      return { failure: systemFailure(error, 'readlink') };
    }
  }
  return { failure: failure(CAUSE.SYSTEM, 'open', { code: 'ELOOP' }) };
}

// Why the file at `target` may not be replaced, as the open for writing it
// would fail, or null when it may. `old` is its status, or null when there
// is none yet.
function refusal(target, old) {
  if (old === null) return null;
  if (old.isDirectory()) return failure(CAUSE.IS_FOLDER, 'open');
  if (!old.isFile()) return failure(CAUSE.NOT_A_REGULAR_FILE, 'open');
  // A file without any write permission is read-only even to a user whose
  // privileges would let the open below succeed.
  if ((old.mode & 0o222) === 0) return failure(CAUSE.READ_ONLY_FILE, 'open');
  closeSync(openSync(target, constants.O_WRONLY));
  return null;
}

// Creates the new file beside `target` under a name nobody uses, with the
// usual creation mode, so that a new script gets what the umask allows.
function createTemporary(target) {
  for (let attempt = 1; ; ++attempt) {
    const name = temporaryName(target);
    try {
      return { name, fd: openSync(name, constants.O_WRONLY | constants.O_CREAT | constants.O_EXCL, 0o666) };
    } catch (error) {
      if (error.code !== 'EEXIST' || attempt === NAME_ATTEMPTS) throw error;
    }
  }
}

function writeWhole(fd, bytes) {
  for (let done = 0; done < bytes.length; ) {
    const written = writeSync(fd, bytes, done, bytes.length - done);
    if (written === 0) throw new Error('the system wrote nothing');
    done += written;
  }
}

// The new content is in place; flushing the folder keeps the rename through
// a crash. The library lets this fail without failing the save (the file is
// already whole), and does not flush folders on Windows, where none can be
// opened for it.
function flushFolder(folder) {
  if (process.platform === 'win32') return;
  try {
    const fd = openSync(folder, constants.O_RDONLY | constants.O_DIRECTORY);
    try {
      fsyncSync(fd);
    } finally {
      closeSync(fd);
    }
  } catch {
    // As the library: the save stands.
  }
}

/**
 * Replaces the content of the file at `path` with `bytes`; returns null once
 * the new content is in place, otherwise why the file was left as it was
 * (failure() above).
 * The old file's permission bits are kept (and its owner and group where the
 * process may set them); other hard links to it keep the old content. A
 * read-only file is refused, as is anything but a regular file.
 */
export function replaceFileContent(path, bytes) {
  const resolved = resolveLinks(path);
  if (resolved.failure) return resolved.failure;
  const { target } = resolved;
  let temporary = null;
  try {
    let old = null;
    try {
      old = statSync(target);
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
    const refused = refusal(target, old);
    if (refused) return refused;

    temporary = createTemporary(target);
    writeWhole(temporary.fd, bytes);
    fsyncSync(temporary.fd);
    if (old !== null) {
      fchmodSync(temporary.fd, old.mode & 0o7777);
      // Only a privileged process may give the file away; otherwise it stays ours.
      try {
        fchownSync(temporary.fd, old.uid, old.gid);
      } catch (error) {
        if (error.code !== 'EPERM') throw error;
      }
    }
    const { fd } = temporary;
    temporary.fd = -1;
    closeSync(fd);
    renameSync(temporary.name, target);
    temporary = null;
  } catch (error) {
    // The call that failed, as Node names it: 'open', 'write', 'rename', ...
    return systemFailure(error, error.syscall ?? 'open');
  } finally {
    if (temporary !== null) removeTemporary(temporary);
  }
  flushFolder(dirname(target));
  return null;
}

// After a failure: the reason given is that failure's, whatever these say.
function removeTemporary({ fd, name }) {
  try {
    if (fd >= 0) closeSync(fd);
  } catch {
    // The file goes all the same.
  }
  try {
    unlinkSync(name);
  } catch {
    // Nothing more can be done about it.
  }
}
