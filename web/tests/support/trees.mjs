// Folders of scripts for the tests of folders: written on disk for a folder
// input, or into the page's private file system for File System Access.
import { cpSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before } from 'node:test';
import {
  launchBrowser, nextDownload, readFileSync, samplesDir, servePage, temporaryFolder, waitForDetails,
} from './inspector.mjs';

export const sample = (name) => readFileSync(join(samplesDir, name));

// Scripts in subfolders, one file that is no script and one that is not
// named as one: paths under the folder, with their bytes.
export function modsTree() {
  return {
    'air/transporter.qcs': sample('ai_transporter.qcs'),
    'units/tank.qcs': sample('tank.qcs'),
    'units/deep/harvester.qcs': sample('harvester.qcs'),
    'units/deep/advanced_tank.qcs': sample('advanced_tank.qcs'),
    'units/broken.qcs': Buffer.from('Not a script.\n'),
    'readme.txt': Buffer.from('Four mods.\n'),
  };
}

// Writes `tree` under `folder` on disk.
export function writeTree(folder, tree) {
  for (const [path, bytes] of Object.entries(tree)) {
    mkdirSync(dirname(join(folder, path)), { recursive: true });
    writeFileSync(join(folder, path), bytes);
  }
}

export function copyTree(from, to) {
  cpSync(from, to, { recursive: true });
}

// Writes `tree` under the private folder `name` (see addPrivateFileHelpers).
export async function putTree(page, name, tree) {
  await page.evaluate(async (list) => {
    for (const [path, bytes] of list) await window.opfsPut(path, bytes);
  }, Object.entries(tree).map(([path, bytes]) => [`${name}/${path}`, [...bytes]]));
}

// Waits until the folder's list is read whole.
export async function waitForList(page) {
  await page.waitForSelector('#files:not([aria-busy])', { state: 'attached' });
  await page.waitForFunction(() => document.getElementById('files-caption').textContent.includes('holds'));
}

// Starts the browser before a file's tests and stops it after them; with
// `serve`, the page served from the loopback address too (`served.url`);
// with `disk`, modsTree() written on disk as `mods` under `disk.folder`.
export function sharedBrowser({ serve = false, disk = false } = {}) {
  const shared = { browser: null, served: null, disk: null };
  before(async () => {
    shared.browser = await launchBrowser();
    if (serve) shared.served = await servePage();
    if (disk) {
      shared.disk = temporaryFolder();
      writeTree(join(shared.disk.folder, 'mods'), modsTree());
    }
  });
  after(async () => {
    if (shared.served) shared.served.close();
    if (shared.disk) shared.disk.remove();
    await shared.browser.close();
  });
  return shared;
}

// Opens the private folder `name` with "Open folder…", whose picker hands
// it over as a person's answer would, and waits for its list.
export async function openPrivateFolder(page, name) {
  await page.evaluate((name) => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle(name);
  }, name);
  await page.click('#open-folder');
  await waitForList(page);
}

// The row of the script at `path`.
export const rowOf = (path) => `#files .row:has-text("${path}")`;

// Opens the script at `path` from its row and saves it with the role of
// `option` where Save makes a download: the download's name and bytes.
export async function saveCopy(page, path, option) {
  await page.click(rowOf(path));
  await waitForDetails(page, path);
  await page.selectOption('#role', option);
  return nextDownload(page, () => page.click('#save'));
}
