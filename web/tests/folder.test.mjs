// A mods folder as a modder opens it: a click on "Open folder…", whose
// picker hands over a folder of the page's private file system (the page is
// served from the loopback address), as a person's answer would. While the
// folder is read, a line says how far and the list is busy; then the caption
// counts the scripts. A row opens its script where the modder looks, by
// mouse and by keyboard; the filter and the natural sort order the list; a
// new folder empties the old list at once. How long a folder of thousands
// takes is the benchmark's (bench/web_folder.mjs), not a test's.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  join, launchBrowser, openServed, putPrivateFile, readFileSync, samplesDir, servePage, textOf, waitForDetails,
} from './support/inspector.mjs';

let browser;
let served;
before(async () => {
  browser = await launchBrowser();
  served = await servePage();
});
after(async () => {
  served.close();
  await browser.close();
});

const sample = (name) => readFileSync(join(samplesDir, name));
const tank = sample('tank.qcs');
// Numbers that sort wrongly as text; more scripts than one batch of reading.
const numbers = [1, 2, 10, 101, 1001, ...Array.from({ length: 150 }, (_, i) => 3000 + i)];

// Scripts in nested folders, and a few that are not.
function modsFolder() {
  const files = { 'mods/readme.txt': Buffer.from('Five mods.\n'), 'mods/units/broken.qcs': Buffer.from('Not a script.\n') };
  for (const number of numbers) {
    const name = number < 3000 ? 'unit' : `deep/er/still/unit`;
    files[`mods/units/${name}_${number}.qcs`] = number % 2 ? tank : sample('harvester.qcs');
  }
  files['mods/air/transporter.qcs'] = sample('ai_transporter.qcs');
  return files;
}

async function putFolder(page, files) {
  await page.evaluate(async (list) => {
    for (const [path, bytes] of list) await window.opfsPut(path, bytes);
  }, Object.entries(files).map(([path, bytes]) => [path, [...bytes]]));
}

// Clicks "Open folder…", whose picker gives the private folder `name`; with
// `watch`, records each state of the progress line and the list's busy mark.
async function openFolder(page, name, watch = false) {
  await page.evaluate(({ name, watch }) => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle(name);
    window.seen = [];
    if (!watch) return;
    const record = () => window.seen.push({
      line: document.getElementById('progress-area').hidden ? '' : document.getElementById('progress-text').textContent,
      busy: document.getElementById('files').getAttribute('aria-busy'),
    });
    new MutationObserver(record).observe(document.getElementById('progress-area'),
      { attributes: true, childList: true, characterData: true, subtree: true });
    new MutationObserver(record).observe(document.getElementById('files'), { attributeFilter: ['aria-busy'] });
  }, { name, watch });
  await page.click('#open-folder');
  await page.waitForSelector('#files:not([aria-busy])', { state: 'attached' });
  await page.waitForFunction(() => document.getElementById('files-caption').textContent.includes('holds'));
}

// The list holds only the rows near its view: these scroll it a screen at a
// time, waiting each time for the frame after the one that draws the rows.

// The text of one cell (`.name`, `.role`) of all the rows shown, in order.
const rowTexts = (page, cell) => page.evaluate(async (cell) => {
  const nextDraw = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const list = document.getElementById('files');
  const texts = new Map();
  list.scrollTop = 0;
  for (;;) {
    await nextDraw();
    for (const row of list.querySelectorAll('.row')) {
      texts.set(Number(row.getAttribute('aria-posinset')), row.querySelector(cell).textContent);
    }
    const was = list.scrollTop;
    list.scrollTop += list.clientHeight;
    if (list.scrollTop === was) break;
  }
  return [...texts].sort(([a], [b]) => a - b).map(([, text]) => text);
}, cell);
const rowNames = (page) => rowTexts(page, '.name');

// Scrolls the list until the row of `path` is in the document, in the
// middle of the view.
const showRow = (page, path) => page.evaluate(async (path) => {
  const nextDraw = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0))));
  const list = document.getElementById('files');
  list.scrollTop = 0;
  for (;;) {
    await nextDraw();
    const row = [...list.querySelectorAll('.row')].find((found) => found.querySelector('.name').textContent === path);
    if (row) {
      row.scrollIntoView({ block: 'center' });
      await nextDraw();
      return;
    }
    const was = list.scrollTop;
    list.scrollTop += list.clientHeight;
    if (list.scrollTop === was) throw new Error(`no row ${path}`);
  }
}, path);

describe('a folder opened with "Open folder…"', () => {
  let context;
  let page;
  before(async () => {
    ({ context, page } = await openServed(browser, served.url, { viewport: { width: 1280, height: 720 } }));
    await putFolder(page, modsFolder());
    await openFolder(page, 'mods', true);
  });
  after(() => context.close());

  test('says how far its reading is while the list is busy, and counts the scripts at the end', async () => {
    const seen = await page.evaluate(() => window.seen);
    const total = Object.keys(modsFolder()).length;
    const reading = seen.filter(({ line }) => line.startsWith('Reading '));
    assert.ok(reading.length >= 2, JSON.stringify(seen));
    for (const { line, busy } of reading) {
      assert.match(line, new RegExp(`^Reading \\d+ of ${total} files …$`));
      assert.equal(busy, 'true');
    }
    assert.equal(await page.isVisible('#progress-area'), false);
    assert.equal(await textOf(page, '#files-caption'),
      `The folder mods holds ${numbers.length + 1} scripts; 2 files are not scripts.`);
    assert.equal(await textOf(page, '#other-files'), '1 other file not shown: they are not compiled scripts.');
  });

  test('sorts names in natural order, and by role', async () => {
    const names = await rowNames(page);
    assert.deepEqual(names.slice(0, 4), ['air/transporter.qcs', 'units/broken.qcs', 'units/deep/er/still/unit_3000.qcs',
      'units/deep/er/still/unit_3001.qcs']);
    assert.deepEqual(names.slice(-5), ['units/unit_1.qcs', 'units/unit_2.qcs', 'units/unit_10.qcs', 'units/unit_101.qcs',
      'units/unit_1001.qcs']);
    await page.click('#sort-role');
    const roles = await rowTexts(page, '.role');
    const filled = roles.filter(Boolean);
    assert.deepEqual(filled, [...filled].sort((a, b) => a.localeCompare(b, 'en', { numeric: true })));
    // The script without a role comes last.
    assert.equal(roles.at(-1), '');
    await page.click('#sort-name');
    assert.deepEqual(await rowNames(page), names);
  });

  test('filters by name or by role', async () => {
    await showRow(page, 'air/transporter.qcs');
    const role = await page.$eval('#files .row:has-text("air/transporter.qcs") .role', (cell) => cell.textContent);
    await page.fill('#filter', 'UNIT_10');
    assert.deepEqual(await rowNames(page), ['units/unit_10.qcs', 'units/unit_101.qcs', 'units/unit_1001.qcs']);
    await page.fill('#filter', role.toUpperCase());
    assert.deepEqual(await rowNames(page), ['air/transporter.qcs']);
    assert.equal(await textOf(page, '#filter-count'), `1 of ${numbers.length + 2} shown`);
    // A prefix looks in the names or the roles alone.
    await page.fill('#filter', 'Role:UNIT_10');
    assert.deepEqual(await rowNames(page), []);
    await page.fill('#filter', `name:${role}`);
    assert.deepEqual(await rowNames(page), []);
    await page.fill('#filter', `role:${role}`);
    assert.deepEqual(await rowNames(page), ['air/transporter.qcs']);
    await page.fill('#filter', '');
    assert.equal((await rowNames(page)).length, numbers.length + 2);
  });

  test('a row far down, clicked, puts its role picker in the viewport', async () => {
    const row = '#files .row:has-text("units/unit_1001.qcs")';
    await showRow(page, 'units/unit_1001.qcs');
    await page.click(row);
    await waitForDetails(page, 'units/unit_1001.qcs');
    assert.equal(await page.$eval('#role', (picker) => {
      const box = picker.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight && box.height > 0;
    }), true);
  });

  test('the arrow keys move through the list and Enter opens', async () => {
    await page.focus('#files');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await waitForDetails(page, 'units/deep/er/still/unit_3000.qcs');
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press(' ');
    await waitForDetails(page, 'units/unit_101.qcs');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'files');
  });

  test('a file named as a script that is none says so, with no report and no picker', async () => {
    await showRow(page, 'units/broken.qcs');
    await page.click('#files .row:has-text("units/broken.qcs")');
    await waitForDetails(page, 'units/broken.qcs');
    assert.equal(await textOf(page, '#plain'), 'This is not a compiled QuorlC script.');
    assert.equal(await textOf(page, '#warning'), 'warning: broken.qcs: this is not a compiled QuorlC script (no zlib stream at the start of the file)');
    assert.equal(await page.isVisible('#report'), false);
    assert.equal(await page.isVisible('#role'), false);
    assert.equal(await page.$eval('#files .row:has-text("units/broken.qcs") .save', (cell) => cell.textContent),
      'no: not a script');
  });

  test('another folder, once chosen, empties the list before the next frame', async () => {
    await putPrivateFile(page, 'other/tank.qcs', tank);
    // From the moment the picker gives the folder.
    const left = await page.evaluate(async () => {
      const other = await (await navigator.storage.getDirectory()).getDirectoryHandle('other');
      window.showDirectoryPicker = async () => other;
      document.getElementById('open-folder').click();
      await new Promise((resolve) => requestAnimationFrame(resolve));
      return [...document.querySelectorAll('#files .row .name')].map((name) => name.textContent)
        .filter((name) => name !== 'tank.qcs');
    });
    assert.deepEqual(left, []);
    await page.waitForFunction(() => document.getElementById('files-caption').textContent
      === 'The folder other holds 1 script.');
  });
});

test('on a narrow window the script takes the screen, and Back returns to the same place', async () => {
  const { context, page } = await openServed(browser, served.url, { viewport: { width: 390, height: 700 } });
  try {
    await putFolder(page, modsFolder());
    await openFolder(page, 'mods');
    const row = '#files .row:has-text("units/unit_101.qcs")';
    await showRow(page, 'units/unit_101.qcs');
    // Rows laid out as they come into view take their real heights, which
    // moves the row; the pointer then follows it, as a modder's would.
    await page.hover(row);
    const place = () => page.$eval(row, (found) => [window.scrollY, found.getBoundingClientRect().top]);
    const before = await place();
    await page.click(row);
    await waitForDetails(page, 'units/unit_101.qcs');
    assert.equal(await page.isVisible('#files'), false);
    const inView = (selector) => page.$eval(selector, (found) => {
      const box = found.getBoundingClientRect();
      return box.top >= 0 && box.bottom <= window.innerHeight;
    });
    assert.equal(await inView('#role'), true);
    // The way back stays in view, however far down the details go.
    assert.equal(await inView('#back'), true);
    const scrolled = await page.evaluate(() => window.scrollY);
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    assert.equal(await inView('#back'), true);
    await page.evaluate((y) => window.scrollTo(0, y), scrolled);
    await page.click('#back');
    assert.equal(await page.isVisible('#files'), true);
    // The list's scroll is kept in whole pixels while rows sit at fractions
    // of one, so the row may come back up to a pixel off, which no one sees.
    const after = await place();
    assert.equal(after[0], before[0]);
    assert.ok(Math.abs(after[1] - before[1]) < 1, `the row was at ${before[1]} px and is now at ${after[1]} px`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'files');
  } finally {
    await context.close();
  }
});

// At 1280 × 800, a day's work: the list takes the whole width until a script
// is chosen, each path on one line with its folders in a quieter colour, and
// at least 20 rows in sight. The skip link waits for a script to skip to.
test('a wide window gives the list its whole width and twenty rows', async () => {
  const { context, page } = await openServed(browser, served.url, { viewport: { width: 1280, height: 800 } });
  try {
    await putFolder(page, modsFolder());
    await openFolder(page, 'mods');
    const width = (selector) => page.$eval(selector, (found) => found.getBoundingClientRect().width);
    assert.ok(await width('#files-area') > 0.95 * await width('main'), 'the list leaves room unused');
    const rows = await page.$$eval('#files .row', (list) => {
      const view = document.getElementById('files').getBoundingClientRect();
      return list.map((row) => row.getBoundingClientRect()).filter((box) => box.top >= view.top && box.bottom <= view.bottom
        && box.bottom <= window.innerHeight).length;
    });
    assert.ok(rows >= 20, `${rows} rows in sight`);
    const colours = await page.$eval('#files .row:has-text("units/deep/er/still/unit_3000.qcs") .name', (name) => [
      getComputedStyle(name.querySelector('.folders')).color, getComputedStyle(name.querySelector('.file')).color]);
    assert.notEqual(colours[0], colours[1]);
    assert.equal(await page.isVisible('#skip'), false);
    assert.equal(await page.$eval('#skip', (link) => getComputedStyle(link).display), 'none');
    await showRow(page, 'units/unit_2.qcs');
    await page.click('#files .row:has-text("units/unit_2.qcs")');
    await waitForDetails(page, 'units/unit_2.qcs');
    assert.ok(await width('#files-area') < 0.6 * await width('main'), 'the details have no room');
    // Now the link leads to the script, and focus follows it.
    await page.focus('#skip');
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'details-name');
  } finally {
    await context.close();
  }
});

// A folder of a thousand: the document holds the rows near the view, each
// saying its place among those shown, and the keys reach the last.
test('a long list holds only the rows near its view', async () => {
  const { context, page } = await openServed(browser, served.url, { viewport: { width: 1280, height: 800 } });
  try {
    const files = {};
    for (let i = 0; i < 1000; ++i) files[`big/unit_${i}.qcs`] = tank;
    await putFolder(page, files);
    await openFolder(page, 'big');
    const drawn = () => page.$$eval('#files .row', (rows) => rows.map((row) => [row.querySelector('.name').textContent,
      row.getAttribute('aria-posinset'), row.getAttribute('aria-setsize')]));
    const first = await drawn();
    assert.ok(first.length > 20 && first.length < 200, `${first.length} rows in the document`);
    assert.deepEqual(first[0], ['unit_0.qcs', '1', '1000']);
    await page.focus('#files');
    await page.keyboard.press('End');
    const active = await page.evaluate(() => {
      const row = document.getElementById(document.getElementById('files').getAttribute('aria-activedescendant'));
      return [row.querySelector('.name').textContent, row.getAttribute('aria-posinset')];
    });
    assert.deepEqual(active, ['unit_999.qcs', '1000']);
    await page.keyboard.press('PageUp');
    await page.keyboard.press('Enter');
    await waitForDetails(page, (await page.evaluate(() => document.querySelector('#files .row.active .name').textContent)));
    await page.fill('#filter', 'unit_99');
    assert.deepEqual((await drawn()).map(([name, place, size]) => `${name} ${place}/${size}`),
      ['unit_99.qcs 1/11', ...Array.from({ length: 10 }, (_, i) => `unit_${990 + i}.qcs ${i + 2}/11`)]);
  } finally {
    await context.close();
  }
});

test('a picker that ends without a choice says so in one sentence', async () => {
  const { context, page } = await openServed(browser, served.url);
  try {
    await page.evaluate(() => {
      window.showDirectoryPicker = async () => {
        throw new DOMException('The user aborted a request.', 'AbortError');
      };
    });
    await page.click('#open-folder');
    await page.waitForFunction(() => document.getElementById('notice').textContent !== '');
    assert.equal(await textOf(page, '#notice'), 'Nothing was opened: the picker was closed, or the browser was not'
      + ' allowed to open what was chosen (a folder opens only after you answer "Allow" when the browser asks).');
    // The next folder opened clears it.
    await putFolder(page, { 'other/tank.qcs': tank });
    await openFolder(page, 'other');
    assert.equal(await textOf(page, '#notice'), '');
  } finally {
    await context.close();
  }
});
