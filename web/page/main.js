// @ts-check
// The page: takes scripts from its buttons, its pickers or a drop, and sets
// up each view. Everything about the format is the library's, in the
// workers; the page only renders.
import { setUpDetails } from './details.js';
import { $ } from './dom.js';
import { canWriteInPlace, dropped, openedHandles, openedInput, pick, source } from './files.js';
import { setUpListing } from './listing.js';
import { chooseFiles, chooseFolder } from './loading.js';
import { setUpProgress } from './progress.js';
import { current, listen, setNotice } from './state.js';
import { setUpReread } from './reread.js';
import { setUpSeveral } from './several-view.js';
import { setUpTable } from './table.js';
import './workers.js';

/**
 * Opens what a picker or a drop handed over; a failure is said on the page.
 * @param {FileSystemHandle[]} handles
 */
async function openHandles(handles) {
  try {
    const opened = await openedHandles(handles);
    if ('files' in opened) chooseFiles(opened.files);
    else await chooseFolder(opened.folder, opened.find, opened.lasting);
  } catch (error) {
    setNotice(`The browser did not open the files: ${/** @type {Error} */ (error).message}`);
  }
  // For the tests: a choice's files are all listed.
  document.body.dataset.opened = String(current.choice);
}

/** @param {'files' | 'folder'} what */
async function openPicked(what) {
  setNotice('');
  const picked = await pick(what);
  if ('notice' in picked) setNotice(picked.notice);
  else await openHandles(picked.handles);
}

/** @param {DataTransfer} transfer */
function openDrop(transfer) {
  const { files, handles, folder } = dropped(transfer);
  if (folder) {
    chooseFolder(folder.folder, folder.find, folder.lasting)
      .catch((error) => setNotice(`The browser did not open the files: ${/** @type {Error} */ (error).message}`));
    return;
  }
  if (!handles) {
    // The file button names what is shown, as after a choice with it.
    $('file', HTMLInputElement).files = transfer.files;
    chooseFiles(files);
    return;
  }
  handles.then((found) => (found ? openHandles(found) : chooseFiles(files)));
}

// Anywhere in the window; enter and leave come in pairs for each element
// crossed, so the count says whether a drag is still over the page.
function setUpDrop() {
  let dragDepth = 0;
  /** @param {boolean} on */
  const dragging = (on) => document.body.classList.toggle('dragging', on);
  document.addEventListener('dragenter', (event) => {
    event.preventDefault();
    dragDepth += 1;
    dragging(true);
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    if (event.dataTransfer) event.dataTransfer.dropEffect = 'copy';
    dragging(true);
  });
  document.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) dragging(false);
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dragDepth = 0;
    dragging(false);
    if (event.dataTransfer && event.dataTransfer.files.length > 0) openDrop(event.dataTransfer);
  });
}

function setUp() {
  // The pickers where the browser can write a file back; the file button,
  // whose files can only be downloaded, only where it cannot.
  $('open-buttons').hidden = !canWriteInPlace;
  $('file-chooser').hidden = canWriteInPlace;
  $('open-files').addEventListener('click', () => openPicked('files'));
  $('open-folder').addEventListener('click', () => openPicked('folder'));
  $('file', HTMLInputElement).addEventListener('change', (event) => {
    const { files } = /** @type {HTMLInputElement} */ (event.target);
    if (files && files.length > 0) chooseFiles(Array.from(files, (file) => source(file)));
  });
  // The browser's own folder chooser, where the pickers are missing.
  $('open-folder-input').addEventListener('click', () => $('folder', HTMLInputElement).click());
  $('folder', HTMLInputElement).addEventListener('change', (event) => {
    const { files } = /** @type {HTMLInputElement} */ (event.target);
    if (!files || files.length === 0) return;
    const { folder, find, lasting } = openedInput(files);
    chooseFolder(folder, find, lasting);
  });
  setUpReread();
  setUpSeveral();
  setUpDrop();
  setUpTable();
  setUpDetails();
  setUpListing();
  setUpProgress();
  listen('notice', () => {
    $('notice').textContent = current.notice;
  });
  listen('ready', () => {
    $('version').textContent = current.version;
    document.body.dataset.ready = 'true';
  });
}

setUp();
