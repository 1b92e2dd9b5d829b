// The page in three browser engines, all from Debian's packages, behind one
// small interface: Chromium through playwright-core, Firefox ESR through
// WebDriver BiDi (engines-bidi.mjs), WebKitGTK through WebKitWebDriver
// (engines-webdriver.mjs). The page is served from the loopback address.
// QUORLC_FIREFOX, QUORLC_WEBKIT_DRIVER and QUORLC_MINIBROWSER name other
// browsers than Debian's.
//
// launchEngine(name) gives { name, can, open(url, viewport, options), close() };
// open gives a tab:
//   evaluate(fn, ...args)   calls fn in the page; its result as JSON
//   setFiles(selector, paths), click(selector), press(...keys)
//                           as a person would: the engine's own input
//   setFolder(selector, path)  a folder into a folder input, where the
//                           engine's automation can (else absent)
//   download(start)         { name, bytes } of the download that start() makes
//   screenshot(path)        the viewport, as PNG
//   consoleErrors           the page's console errors so far, or null where
//                           the engine's automation does not tell them
//   close()
import { mkdirSync } from 'node:fs';
import { launchFirefox } from './engines-bidi.mjs';
import { pageCall, poll } from './engines-process.mjs';
import { launchWebKit } from './engines-webdriver.mjs';
import {
  basename, browserOptions, chromium, join, readFileSync, sampleNames, samplesDir, servePage, temporaryFolder, withoutFileAccess,
  writeFileSync,
} from './inspector.mjs';

export { servePage };

export const engineNames = ['chromium', 'firefox', 'webkit'];

// Every selector of the page these tests rely on: where the page's DOM
// changes, this table follows.
export const ui = {
  ready: 'body[data-ready=true]',
  fileInput: 'input[type=file]#file',
  // A folder chooser (webkitdirectory): absent from pages without one.
  folderInput: 'input[type=file][webkitdirectory]',
  details: '#details',
  detailsName: '#details-name',
  report: '#report',
  warning: '#warning',
  role: 'select#role',
  save: 'button#save',
  saveStatus: '#save-status',
  list: '#files',
  row: '#files .row',
  rowName: '.name',
  caption: '#files-caption',
};

async function launchChromium() {
  const browser = await chromium.launch(browserOptions);
  return {
    name: 'chromium',
    can: { consoleLog: true },
    async open(url, viewport, { withoutFileAccess: without = false } = {}) {
      const context = await browser.newContext({ acceptDownloads: true, viewport });
      if (without) await context.addInitScript(withoutFileAccess);
      const page = await context.newPage();
      const errors = [];
      page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(url);
      return {
        evaluate: async (fn, ...args) => JSON.parse(await page.evaluate(pageCall(fn, args))),
        consoleErrors: errors,
        setFiles: (selector, paths) => page.setInputFiles(selector, paths),
        // The DevTools protocol fills a folder input from a folder, with each
        // file's path in it.
        setFolder: (selector, path) => page.setInputFiles(selector, path),
        click: (selector) => page.click(selector),
        async press(...keys) {
          for (const key of keys) await page.keyboard.press(key);
        },
        async download(start) {
          const [download] = await Promise.all([page.waitForEvent('download', { timeout: 30000 }), start()]);
          return { name: download.suggestedFilename(), bytes: await readStream(await download.createReadStream()) };
        },
        screenshot: (path) => page.screenshot({ path }),
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

const launchers = { chromium: launchChromium, firefox: launchFirefox, webkit: launchWebKit };

export function launchEngine(name) {
  return launchers[name]();
}

async function readStream(stream) {
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return Buffer.concat(chunks);
}

// The page as a tab of `engine` at `viewport`, its library started.
// `withoutFileAccess` removes the File System Access API before the page's
// script runs, where the engine has it.
export async function openPage(engine, url, viewport = { width: 1280, height: 800 }, options = {}) {
  const tab = await engine.open(url, viewport, options);
  await waitFor(tab, (ready) => document.querySelector(ready) !== null, [ui.ready]);
  return tab;
}

// Polls `fn(...args)` in the page until it is truthy.
export function waitFor(tab, fn, args = [], timeout = 60000) {
  return poll(() => tab.evaluate(fn, ...args), timeout, `in the page: ${fn}`);
}

export function textOf(tab, selector) {
  return tab.evaluate((selector) => document.querySelector(selector).textContent, selector);
}

// Waits until the details shown are those of `name` (or of a path in a
// folder that ends in it), loaded or failed.
export function waitForDetails(tab, name) {
  return waitFor(tab, ({ ui, name }) => {
    const details = document.querySelector(ui.details);
    const shown = document.querySelector(ui.detailsName).textContent;
    return (shown === name || shown.endsWith(`/${name}`))
      && (details.dataset.state === 'complete' || details.dataset.state === 'failed');
  }, [{ ui, name }]);
}

// Chooses files with the file input; waits for the details of `first`.
export async function chooseFiles(tab, paths, first) {
  await tab.setFiles(ui.fileInput, paths);
  await waitForDetails(tab, first);
}

// Picks `option` as a person's choice in the picker would (the value, then
// the events the browser sends).
export function pickRole(tab, option) {
  return tab.evaluate(({ selector, option }) => {
    const picker = document.querySelector(selector);
    picker.value = option;
    picker.dispatchEvent(new Event('input', { bubbles: true }));
    picker.dispatchEvent(new Event('change', { bubbles: true }));
  }, { selector: ui.role, option });
}

// Clicks the row of the script `name` (or of a path that ends in it), once
// it is in view: a list that lays out only the rows in view may replace a
// row's element as it scrolls.
export async function clickRow(tab, name) {
  const rowOf = ({ ui, name }) => Array.from(document.querySelectorAll(ui.row)).find((found) => {
    const shown = found.querySelector(ui.rowName).textContent;
    return shown === name || shown.endsWith(`/${name}`);
  });
  await tab.evaluate(`(query) => new Promise((resolve) => {
    (${rowOf})(query).scrollIntoView({ block: 'center' });
    requestAnimationFrame(() => requestAnimationFrame(resolve));
  })`, { ui, name });
  await tab.click(`#${await tab.evaluate(`(query) => (${rowOf})(query).id`, { ui, name })}`);
}

// The list's rows by name, in order.
export function rowNames(tab) {
  return tab.evaluate(({ row, rowName }) => Array.from(document.querySelectorAll(row), (found) => found.querySelector(rowName).textContent),
    ui);
}

// One engine per describe block: launched before its tests, closed after.
export function eachEngine(describe, before, after, body) {
  for (const name of engineNames) {
    describe(name, () => {
      const engine = { current: null };
      before(async () => {
        engine.current = await launchEngine(name);
      });
      after(() => engine.current?.close());
      body(() => engine.current, name);
    });
  }
}

// Scripts as a modder keeps them, in a folder `mods`: the samples, two in a
// subfolder, one under a name of 120 characters, and a text file that is no
// script. `names` are the files' own names, `paths` where they are; remove()
// removes them.
export const longName = 'arctic_front_long_range_heavy_transport_helicopter_escort_wing_night_patrol_fast_variant_v1234_final_fixed_again_v23.qcs';
export function modsFiles() {
  const { folder: parent, remove } = temporaryFolder();
  const folder = join(parent, 'mods');
  const files = [
    ...sampleNames.map((name, index) => [index < 2 ? name : `units/${name}`, readFileSync(join(samplesDir, name))]),
    [longName, readFileSync(join(samplesDir, 'ai_transporter.qcs'))],
    ['notes.txt', Buffer.from('Patrol routes.\n')],
  ];
  mkdirSync(join(folder, 'units'), { recursive: true });
  for (const [path, bytes] of files) writeFileSync(join(folder, path), bytes);
  return { folder, names: files.map(([path]) => basename(path)), paths: files.map(([path]) => join(folder, path)), remove };
}

// The page served and the scripts of modsFiles made for a test file: before
// its first test, let go after its last.
export function servedWithMods(before, after) {
  let served;
  let mods;
  before(async () => {
    served = await servePage();
    mods = modsFiles();
  });
  after(() => {
    served.close();
    mods.remove();
  });
  return { served: () => served, mods: () => mods };
}

// Waits until a folder's list is read and counted.
export function waitForFolder(tab) {
  return waitFor(tab, ({ list, caption }) => !document.querySelector(list).hasAttribute('aria-busy')
    && document.querySelector(caption).textContent.includes('holds'), [ui]);
}

// Waits until every row of the list is read.
export function waitForRows(tab, count) {
  return waitFor(tab, ({ row, count }) => document.querySelectorAll(`${row}[data-state=done], ${row}[data-state=failed]`).length === count,
    [{ row: ui.row, count }]);
}

// Drops files made in the page from `files` ({ name, bytes }) on its body, as
// a drag from the desktop would: a synthetic drop, which only carries files.
export function dropFiles(tab, files) {
  return tab.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const { name, bytes } of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    for (const type of ['dragenter', 'dragover', 'drop']) {
      document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }
  }, files.map(({ name, bytes }) => ({ name, bytes: [...bytes] })));
}
