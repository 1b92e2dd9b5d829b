// @ts-check
// The one door to the browser's file access. Where a file comes from decides
// how it is saved: a file opened through the browser's file access (its
// pickers, or a drop that hands over the file itself) is written over in its
// folder; one from the file button, or in a browser without that access, is
// saved as a download.
import { childrenOf, foundInEntries, foundInInput } from './folder-walk.js';
import { naturalOrder } from './order.js';

export { writeOver } from './write-over.js';

/**
 * A chosen file: the File read from it (null until read), the handle it can
 * be written back through (null when it cannot), its path under the chosen
 * folder, and, for a dropped folder's file, a way to read it anew from disk
 * (a handle is one itself).
 * @typedef {{ file: File | null, handle: FileSystemFileHandle | null, path: string,
 *   again?: (() => Promise<File>) | null }} Source
 */

/**
 * A folder opened: its name, and `find`, which lists its files, telling
 * `found` how many there are so far; `lasting` when `find` reads the folder
 * anew each time.
 * @typedef {{ folder: string, find: (found: (count: number) => void) => Promise<Source[]>, lasting: boolean }} OpenedFolder
 */

/**
 * What was opened: files, or a folder.
 * @typedef {{ files: Source[] } | OpenedFolder} Opened
 */

// The browser can open a file for writing back. A page can only ask from a
// secure context; file:// is one.
export const canWriteInPlace = typeof /** @type {any} */ (window).showOpenFilePicker === 'function'
  && typeof window.FileSystemFileHandle === 'function' && 'createWritable' in FileSystemFileHandle.prototype;

/** @param {{ handle: FileSystemFileHandle | null }} entry */
export const inPlace = (entry) => Boolean(entry.handle) && canWriteInPlace;

/**
 * @param {File} file
 * @param {FileSystemFileHandle | null} [handle]
 * @param {string} [path]
 * @returns {Source}
 */
export function source(file, handle = null, path = file.name) {
  return { file, handle, path };
}

/**
 * Every file under `folder`, its subfolders' included, in natural name
 * order, as handles: reading them is the loader's. `found` hears how many
 * there are so far.
 * @param {FileSystemDirectoryHandle} folder
 * @param {(count: number) => void} found
 * @param {string} prefix
 * @param {Source[]} list
 */
async function filesUnder(folder, found, prefix = '', list = []) {
  /** @type {FileSystemHandle[]} */
  const children = [];
  for await (const child of /** @type {any} */ (folder).values()) children.push(child);
  children.sort((a, b) => naturalOrder.compare(a.name, b.name));
  for (const child of children) {
    const path = `${prefix}${child.name}`;
    if (child.kind === 'directory') await filesUnder(/** @type {FileSystemDirectoryHandle} */ (child), found, `${path}/`, list);
    else list.push({ file: null, handle: /** @type {FileSystemFileHandle} */ (child), path });
  }
  found(list.length);
  return list;
}

/**
 * What the handles a picker or a drop gives hold, files and folders: a
 * folder shows the scripts under it.
 * @param {FileSystemHandle[]} handles
 * @returns {Promise<Opened>}
 */
export async function openedHandles(handles) {
  const folders = handles.filter((handle) => handle.kind === 'directory');
  if (folders.length === 0) {
    const files = /** @type {FileSystemFileHandle[]} */ (handles);
    return { files: await Promise.all(files.map(async (handle) => source(await handle.getFile(), handle))) };
  }
  return {
    folder: folders.length === 1 ? folders[0].name : '',
    lasting: true,
    find: async (found) => {
      /** @type {Source[]} */
      const list = [];
      for (const handle of handles) {
        if (handle.kind === 'directory') {
          const prefix = folders.length > 1 ? `${handle.name}/` : '';
          await filesUnder(/** @type {FileSystemDirectoryHandle} */ (handle), found, prefix, list);
        } else {
          list.push({ file: null, handle: /** @type {FileSystemFileHandle} */ (handle), path: handle.name });
        }
      }
      return list;
    },
  };
}

// A picker that ended without a choice: closed, or (the same to the page)
// refused the permission it asks for a folder.
const kNothingOpened = 'Nothing was opened: the picker was closed, or the browser was not allowed to open what was'
  + ' chosen (a folder opens only after you answer "Allow" when the browser asks).';

/**
 * The handles a picker gives, or the sentence that says why there are none.
 * @param {'files' | 'folder'} what
 * @returns {Promise<{ handles: FileSystemHandle[] } | { notice: string }>}
 */
export async function pick(what) {
  const picker = /** @type {any} */ (window);
  try {
    const chosen = what === 'files' ? await picker.showOpenFilePicker({ multiple: true })
      : await picker.showDirectoryPicker({ mode: 'readwrite' });
    return { handles: [].concat(chosen) };
  } catch (error) {
    const { name, message } = /** @type {Error} */ (error);
    return { notice: name === 'AbortError' ? kNothingOpened : `The browser did not open the files: ${message}` };
  }
}

/**
 * The file as it is on disk now, where the page can read it anew; else the
 * File it holds.
 * @param {Source} found
 * @returns {Promise<File | null>}
 */
export function fileNow(found) {
  if (found.handle) return found.handle.getFile();
  if (found.again) return found.again();
  return Promise.resolve(found.file);
}

/**
 * @param {Array<{ file: File, path: string, again: (() => Promise<File>) | null }>} found
 * @returns {Source[]}
 */
const sourcesOf = (found) => found.map(({ file, path, again }) => ({ file, handle: null, path, again }));

/**
 * The files of the browser's folder chooser (`webkitdirectory`): a folder
 * whose files are those chosen, as they were then.
 * @param {FileList} files
 * @returns {OpenedFolder}
 */
export function openedInput(files) {
  const { name, found } = foundInInput(files, naturalOrder.compare);
  return {
    folder: name,
    lasting: false,
    find: async (count) => {
      count(found.length);
      return sourcesOf(found);
    },
  };
}

/**
 * A drop that holds a folder, walked through its entries, which every
 * engine gives: a folder whose files are read anew each time it is listed.
 * @param {FileSystemEntry[]} entries
 * @returns {OpenedFolder}
 */
function openedEntries(entries) {
  const folders = entries.filter((entry) => entry.isDirectory);
  return {
    folder: folders.length === 1 && entries.length === 1 ? folders[0].name : '',
    lasting: true,
    find: async (count) => {
      // One folder dropped alone is the folder; else each item keeps its name.
      const given = /** @type {import('./folder-walk.js').Entry[]} */ (/** @type {unknown} */ (entries));
      const roots = folders.length === 1 && entries.length === 1 ? await childrenOf(given[0]) : given;
      const { found } = await foundInEntries(roots, naturalOrder.compare, count);
      return sourcesOf(found);
    },
  };
}

/**
 * The items of a drop: its files, the handles of every item where the
 * browser gives them (null when it gives none for one), and, where it does
 * not and a folder was dropped, that folder walked through its entries.
 * The handles and entries must be asked for while the drop event runs.
 * @param {DataTransfer} transfer
 * @returns {{ files: Source[], handles?: Promise<FileSystemHandle[] | null>, folder?: OpenedFolder }}
 */
export function dropped(transfer) {
  const files = [...transfer.files].map((file) => source(file));
  const items = [...transfer.items].filter((item) => item.kind === 'file');
  const entries = items.map((item) => (typeof item.webkitGetAsEntry === 'function' ? item.webkitGetAsEntry() : null));
  /** @type {Promise<FileSystemHandle | null>[]} */
  let handles = [];
  try {
    const withHandles = /** @type {any} */ (DataTransferItem.prototype);
    if (canWriteInPlace && typeof withHandles.getAsFileSystemHandle === 'function') {
      handles = items.map((item) => /** @type {any} */ (item).getAsFileSystemHandle());
    }
  } catch {
    handles = [];
  }
  if (handles.length !== files.length || files.length === 0) {
    const walkable = entries.every(Boolean) && entries.some((entry) => entry && entry.isDirectory);
    return walkable ? { files, folder: openedEntries(/** @type {FileSystemEntry[]} */ (entries)) } : { files };
  }
  const all = Promise.all(handles).then((found) => (found.every(Boolean) ? /** @type {FileSystemHandle[]} */ (found) : null),
    () => null);
  return { files, handles: all };
}

/**
 * Whether the page may write each file: asked all at once, then, for those
 * not yet granted, asked for one after another, which needs the click that
 * asks to save, so before any other waiting. A file the browser would not
 * even be asked about may not be written.
 * @param {FileSystemFileHandle[]} handles
 * @returns {Promise<boolean[]>}
 */
export async function mayWriteAll(handles) {
  const mode = { mode: 'readwrite' };
  /** @param {FileSystemFileHandle} handle @param {'queryPermission' | 'requestPermission'} how */
  const ask = (handle, how) => {
    const asked = /** @type {any} */ (handle);
    if (typeof asked[how] !== 'function') return Promise.resolve(true);
    return asked[how](mode).then((/** @type {string} */ state) => state === 'granted', () => false);
  };
  const granted = await Promise.all(handles.map((handle) => ask(handle, 'queryPermission')));
  for (let at = 0; at < handles.length; ++at) if (!granted[at]) granted[at] = await ask(handles[at], 'requestPermission');
  return granted;
}

/**
 * Hands the browser a download of `parts` named `name`.
 * @param {BlobPart | BlobPart[]} parts @param {string} name @param {string} type
 */
export function download(parts, name, type) {
  const url = URL.createObjectURL(new Blob(/** @type {BlobPart[]} */ ([]).concat(parts), { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

/**
 * The place the modder picks for a text file, or null when the browser has
 * no such picker; throws when the picker ended without one.
 * @param {string} name
 * @returns {Promise<FileSystemFileHandle | null>}
 */
export async function pickSaveFile(name) {
  const picker = /** @type {any} */ (window);
  if (typeof picker.showSaveFilePicker !== 'function') return null;
  return picker.showSaveFilePicker({ suggestedName: name, types: [{ description: 'Text', accept: { 'text/plain': ['.txt'] } }] });
}
