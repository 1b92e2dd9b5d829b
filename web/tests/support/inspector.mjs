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
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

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
const kChromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

export function launchBrowser() {
  return chromium.launch({ executablePath: process.env.QUORLC_CHROMIUM || '/usr/bin/chromium', args: kChromiumArgs });
}

// A fresh context with the page loaded and its worker ready. `requests`
// collects the address of every request the context makes, workers included.
// `options` go to the context: a colour scheme, a viewport.
export async function openInspector(browser, url = pathToFileURL(pagePath).href, options = {}) {
  const context = await browser.newContext({ acceptDownloads: true, ...options });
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
