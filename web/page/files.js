// ---- file access --------------------------------------------------------------
// Where a file comes from decides how it is saved: a file opened through the
// browser's file access (its pickers, or a drop that hands over the file
// itself) is written over in its folder; one from the file button, or in a
// browser without that access, is saved as a download.

// The browser can open a file for writing back. A page can only ask from a
// secure context; file:// is one.
const canWriteInPlace = typeof window.showOpenFilePicker === 'function'
  && typeof window.FileSystemFileHandle === 'function' && 'createWritable' in FileSystemFileHandle.prototype;

// The sentence for a file the page can no longer read: the browser's own
// words for it blame permissions.
const kChooseAgain = 'Choose the file again: it was moved or replaced';

// A chosen file: the File read from it, the handle it can be written back
// through (null when it cannot), and its path under the chosen folder.
function source(file, handle = null, path = file.name) {
  return { file, handle, path };
}

async function sourceOfHandle(handle, path = handle.name) {
  return source(await handle.getFile(), handle, path);
}

// Every file under `folder`, its subfolders' included, in natural name order
// (see table.js), as handles: reading them is the loader's. `found` hears
// how many there are so far.
async function filesUnder(folder, found, prefix = '', list = []) {
  const children = [];
  for await (const child of folder.values()) children.push(child);
  children.sort((a, b) => naturalOrder.compare(a.name, b.name));
  for (const child of children) {
    const path = `${prefix}${child.name}`;
    if (child.kind === 'directory') await filesUnder(child, found, `${path}/`, list);
    else list.push({ file: null, handle: child, path });
  }
  found(list.length);
  return list;
}

// The handles a picker or a drop gives, files and folders: a folder shows
// the scripts under it. The pickers themselves need a person to answer them,
// and everything after them starts here.
async function openHandles(handles) {
  const folders = handles.filter((handle) => handle.kind === 'directory');
  if (folders.length === 0) {
    chooseFiles(await Promise.all(handles.map((handle) => sourceOfHandle(handle))));
    return;
  }
  await chooseFolder(folders.length === 1 ? folders[0].name : '', async (found) => {
    const list = [];
    for (const handle of handles) {
      if (handle.kind === 'directory') await filesUnder(handle, found, folders.length > 1 ? `${handle.name}/` : '', list);
      else list.push({ file: null, handle, path: handle.name });
    }
    return list;
  });
}

// A picker that ended without a choice: closed, or (the same to the page)
// refused the permission it asks for a folder.
const kNothingOpened = 'Nothing was opened: the picker was closed, or the browser was not allowed to open what was'
  + ' chosen (a folder opens only after you answer "Allow" when the browser asks).';

// A picker that ended without a choice, or any other failure, is said on the page.
async function pick(picker) {
  let chosen;
  showNotice('');
  try {
    chosen = await picker();
  } catch (error) {
    showNotice(error.name === 'AbortError' ? kNothingOpened : `The browser did not open the files: ${error.message}`);
    return;
  }
  await openHandlesOrSay([].concat(chosen));
}

function openHandlesOrSay(handles) {
  return openHandles(handles).catch((error) => showNotice(`The browser did not open the files: ${error.message}`));
}

// The items of a drop, each with its handle where the browser gives one. The
// handles must be asked for while the drop event runs.
function openDrop(transfer) {
  const files = [...transfer.files];
  const items = [...transfer.items].filter((item) => item.kind === 'file');
  let handles = [];
  try {
    if (canWriteInPlace && typeof DataTransferItem.prototype.getAsFileSystemHandle === 'function') {
      handles = items.map((item) => item.getAsFileSystemHandle());
    }
  } catch {
    handles = [];
  }
  if (handles.length !== files.length || files.length === 0) {
    // The file button names what is shown, as after a choice with it.
    $('file').files = transfer.files;
    chooseFiles(files.map((file) => source(file)));
    return;
  }
  Promise.all(handles).then((found) => {
    if (found.every(Boolean)) openHandlesOrSay(found);
    else chooseFiles(files.map((file) => source(file)));
  }, () => chooseFiles(files.map((file) => source(file))));
}

// Whether the page may write the file: asked for when not yet granted, which
// needs the click that asks to save, so before any other waiting.
async function mayWrite(handle) {
  const mode = { mode: 'readwrite' };
  if (typeof handle.queryPermission !== 'function' || (await handle.queryPermission(mode)) === 'granted') return true;
  return (await handle.requestPermission(mode)) === 'granted';
}

// Writes `bytes` over the file. The browser writes to a file beside it and
// puts that in place on close(), so a write that fails before then leaves
// the file whole; the abort drops what was written.
async function writeOver(handle, bytes) {
  const writable = await handle.createWritable();
  try {
    await writable.write(bytes);
  } catch (error) {
    await writable.abort().catch(() => {});
    throw error;
  }
  await writable.close();
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
  return true;
}
