// What the browser tests share: Debian's Chromium driven by playwright-core,
// the built page opened from file://, the command-line tool they compare it
// with, and the generated fixtures.
//
// QUORLC_INSPECTOR_PAGE  the page (build/web/quorlc-inspector.html)
// QUORLC_INSPECTOR_PAGE_64M  the page with a memory cap of 64 MiB
//                        (build/web/web/quorlc-inspector-64m.html)
// QUORLC_NATIVE_BUILD    a native build with the tool and the bench's
//                        fixture generators (build/default)
// QUORLC_CHROMIUM        the browser (/usr/bin/chromium)
import { execFileSync, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
export { chromium };

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
export const pagePath = process.env.QUORLC_INSPECTOR_PAGE || join(root, 'build/web/quorlc-inspector.html');
// The same page with a memory cap of 64 MiB (the web build's inspector_page_64m).
export const smallMemoryPage = pathToFileURL(process.env.QUORLC_INSPECTOR_PAGE_64M
  || join(root, 'build/web/web/quorlc-inspector-64m.html')).href;
export const nativeBuild = process.env.QUORLC_NATIVE_BUILD || join(root, 'build/default');
export const toolPath = join(nativeBuild, 'quorlc-script');
export const samplesDir = join(root, 'samples');
export const sampleNames = ['tank.qcs', 'harvester.qcs', 'ai_transporter.qcs', 'advanced_tank.qcs'];

// As root on a closed network: no sandbox, and none of the browser's own
// background connections.
export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// Removes the browser's file access before the page's script runs, as in a
// browser that has none: a context option for openInspector.
export const withoutFileAccess = () => {
  delete window.showOpenFilePicker;
  delete window.showDirectoryPicker;
  delete window.showSaveFilePicker;
};

export const browserOptions = { executablePath: process.env.QUORLC_CHROMIUM || '/usr/bin/chromium', args: chromiumArgs };

// `options` go to the launch: `headless: false` for a window (under xvfb-run).
export function launchBrowser(options = {}) {
  return chromium.launch({ ...browserOptions, ...options });
}

// A fresh context with the page loaded and its worker ready. `requests`
// collects the address of every request the context makes, workers included.
// `options` go to the context: a colour scheme, a viewport.
// `options.initScript` runs before the page's own (e.g. withoutFileAccess).
export async function openInspector(browser, url = pathToFileURL(pagePath).href, { initScript, ...options } = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
  if (initScript) await context.addInitScript(initScript);
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
  return { context, page, requests, errors };
}

// Chooses files with the file button and waits until the first one is done.
export async function chooseFiles(page, paths) {
  await page.setInputFiles('#file', paths);
  await waitForDetails(page, basename(paths[0]));
}

// Waits until the details shown are those of the file `name`, complete or
// failed, and, unless `listing` is false, its listing's first lines shown
// (or failed) when it has one.
export async function waitForDetails(page, name, timeout = 60000, listing = true) {
  await page.waitForFunction(({ shown, listing }) => {
    const details = document.getElementById('details');
    const done = details.dataset.state === 'complete' || details.dataset.state === 'failed';
    const listed = !listing || !('loaded' in details.dataset) || details.dataset.listing === 'shown'
      || details.dataset.listing === 'failed';
    return document.getElementById('details-name').textContent === shown && done && listed;
  }, { shown: name, listing }, { timeout });
}

// The page's text of an element, exactly (textContent, not what is rendered).
export function textOf(page, selector) {
  return page.$eval(selector, (element) => element.textContent);
}

// Runs the command-line tool in `cwd`; stdout as text (for comparing with the
// page, which decodes it as UTF-8 too) and stderr.
export function runTool(args, cwd) {
  const result = spawnSync(toolPath, args, { cwd, encoding: 'utf8', maxBuffer: 1 << 30 });
  if (result.error) throw result.error;
  return { stdout: result.stdout, stderr: result.stderr, status: result.status };
}

export function temporaryFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'quorlc-web-'));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// The bytes the tool's save writes: it runs on a copy under the same name.
export function toolSave(bytes, name, option) {
  const { folder, remove } = temporaryFolder();
  try {
    writeFileSync(join(folder, name), bytes);
    const result = runTool([name, option], folder);
    if (result.status !== 0) throw new Error(`the tool did not save: ${result.stderr}`);
    return readFileSync(join(folder, name));
  } finally {
    remove();
  }
}

// A server on the loopback address; `handle` answers its requests.
export async function listen(handle) {
  const server = createServer(handle);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, origin: `http://127.0.0.1:${server.address().port}` };
}

// Serves the page file at `path` from the loopback address, a secure context
// with an origin of its own, where the page has a private file system.
export async function servePage(path = pagePath) {
  const html = readFileSync(path);
  const { server, origin } = await listen((request, response) => {
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(html);
  });
  return { url: `${origin}/quorlc-inspector.html`, close: () => server.close() };
}

// The page served at `url` (see servePage), with helpers that reach its
// private file system by path.
export async function openServed(browser, url, options = {}) {
  const opened = await openInspector(browser, url, options);
  await addPrivateFileHelpers(opened.page);
  return opened;
}

// window.opfsHandle(path, create), opfsPut(path, bytes) and opfsRead(path)
// in the page, for its private file system.
export function addPrivateFileHelpers(page) {
  return page.evaluate(() => {
    const parts = (path) => path.split('/');
    window.opfsHandle = async (path, create = false) => {
      let folder = await navigator.storage.getDirectory();
      if (path === '') return folder;
      const names = parts(path);
      for (const name of names.slice(0, -1)) folder = await folder.getDirectoryHandle(name, { create });
      const last = names.at(-1);
      return folder.getFileHandle(last, { create }).catch(() => folder.getDirectoryHandle(last, { create }));
    };
    window.opfsPut = async (path, bytes) => {
      const writable = await (await window.opfsHandle(path, true)).createWritable();
      await writable.write(new Uint8Array(bytes));
      await writable.close();
    };
    window.opfsRead = async (path) => [...new Uint8Array(await (await (await window.opfsHandle(path)).getFile()).arrayBuffer())];
  });
}

export function putPrivateFile(page, path, bytes) {
  return page.evaluate(({ path, bytes }) => window.opfsPut(path, bytes), { path, bytes: [...bytes] });
}

export async function privateFile(page, path) {
  return Buffer.from(await page.evaluate((path) => window.opfsRead(path), path));
}

// The SHA-256 of a private file, in hex: for files too large to hand over.
export function privateFileDigest(page, path) {
  return page.evaluate(async (path) => {
    const file = await (await window.opfsHandle(path)).getFile();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await file.arrayBuffer()));
    return [...digest].map((byte) => byte.toString(16).padStart(2, '0')).join('');
  }, path);
}

// Opens the private files, or the one private folder, at `paths` through
// "Open files…" or "Open folder…", their picker answered with those
// handles, and waits until the page has listed all they hold. The handles
// stay in window.picked, for a test to meddle with what the page holds.
export async function openHandles(page, paths) {
  const before = await page.evaluate(async (list) => {
    window.picked = await Promise.all(list.map((path) => window.opfsHandle(path)));
    window.showOpenFilePicker = async () => window.picked;
    window.showDirectoryPicker = async () => window.picked[0];
    return document.body.dataset.opened;
  }, paths);
  const folder = await page.evaluate(() => window.picked[0].kind === 'directory');
  await page.click(folder ? '#open-folder' : '#open-files');
  await page.waitForFunction((was) => document.body.dataset.opened !== was, before, { timeout: 120000 });
}

// The bench's fixtures and files built to hurt, made once by its generators
// into the native build and made again when a generator is newer.
export function benchFixture(kind, name) {
  const generator = join(nativeBuild, 'bench', kind === 'hostile' ? 'quorlc_make_hostile' : 'quorlc_make_fixtures');
  const folder = join(nativeBuild, 'web-fixtures', kind);
  const manifest = join(folder, 'fixtures.tsv');
  if (!existsSync(manifest) || statSync(generator).mtimeMs > statSync(manifest).mtimeMs) {
    rmSync(folder, { recursive: true, force: true });
    mkdirSync(dirname(folder), { recursive: true });
    execFileSync(generator, [folder], { stdio: 'ignore' });
  }
  return join(folder, `${name}.script`);
}

// Drops files made in the page from these bytes ({ name, bytes }), as a drag
// from the desktop would.
export async function dropFiles(page, files) {
  const transfer = await page.evaluateHandle((list) => {
    const data = new DataTransfer();
    for (const { name, bytes } of list) data.items.add(new File([new Uint8Array(bytes)], name));
    return data;
  }, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));
  await page.dispatchEvent('body', 'dragenter', { dataTransfer: transfer });
  await page.dispatchEvent('body', 'dragover', { dataTransfer: transfer });
  await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
}

// Waits for the next download the page starts and returns its name and bytes.
export async function nextDownload(page, start) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 30000 }), start()]);
  const path = await download.path();
  return { name: download.suggestedFilename(), bytes: readFileSync(path) };
}

export { basename, join, readFileSync, writeFileSync };
