// A mods folder in the page: the time from a click on "Open folder…" to the
// first row of the table with its role, and to the last, for folders of
// 300, 2,000 and 10,000 scripts, each page in turn on the same folder (a
// baseline page first, to pair the figures in one run); then, with the
// folder open, the nodes in the document, the memory of the one renderer
// process that hosts the page and its workers (resident and proportional,
// as a task manager shows them) before the folder is made and with it open,
// and again once it has been idle a while, and the time from a key in the
// filter, and from a click on a sort button, to the next frame drawn. The
// folder lies in the page's private file system, served from 127.0.0.1, and
// the folder picker hands it over as a person's answer would.
//
//   node bench/web_folder.mjs TOOL SCRIPT PAGE_HTML...
//
// SCRIPT is a script of a realistic size; the folder holds it under six
// roles, saved by TOOL, in five mods up to five folders deep. With
// QUORLC_HEADFUL=1 (under xvfb-run) the browser has a window, as a modder's;
// QUORLC_BENCH_SIZES=10000 opens only the folders of those sizes.
import { resolve } from 'node:path';
import { launchBrowser, openServed, servePage } from '../web/tests/support/inspector.mjs';
import { makeFolder, variants } from './web_mods.mjs';
import { pageRenderer, processMemory } from './web_memory.mjs';

const [toolArgument, script, ...pages] = process.argv.slice(2);
const tool = toolArgument && resolve(toolArgument);
if (pages.length === 0) {
  console.error('usage: node bench/web_folder.mjs TOOL SCRIPT PAGE_HTML...');
  process.exit(2);
}
const kSizes = (process.env.QUORLC_BENCH_SIZES || '300,2000,10000').split(',').map(Number);
// A page that takes longer than this for one folder is stopped there.
const kGiveUpSeconds = 300;
// How long the page is left idle before its memory is read again.
const kSettleSeconds = 30;

// Milliseconds from the click to the first row with a role and to the last,
// watched every 50 ms; null for one not reached in time.
async function openFolder(page) {
  await page.evaluate(({ giveUp }) => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('mods');
    window.benchTimes = new Promise((resolve) => {
      const times = { first: null, last: null };
      let start = 0;
      document.getElementById('open-folder').addEventListener('click', () => {
        start = performance.now();
        // The last row is in once the caption counts what the folder holds:
        // a page that draws only the rows in sight has no other sign of it.
        const watch = setInterval(() => {
          const roles = document.querySelectorAll('#files tbody td:nth-child(2), #files [role=option] .role');
          const first = [...roles].some((cell) => cell.textContent !== '');
          const done = document.getElementById('files-caption').textContent.includes(' holds ');
          const now = performance.now() - start;
          if (first && times.first === null) times.first = now;
          if (done || now > giveUp * 1000) {
            if (done) times.last = now;
            clearInterval(watch);
            resolve(times);
          }
        }, 50);
      }, { capture: true });
    });
  }, { giveUp: kGiveUpSeconds });
  await page.click('#open-folder');
  return page.evaluate(() => window.benchTimes);
}

// Seconds from `act` in the page to the frame after it, the longest of a
// few tries.
async function untilDrawn(page, act) {
  return page.evaluate(async (source) => {
    const times = [];
    for (const step of JSON.parse(source)) {
      const start = performance.now();
      if (step.filter !== undefined) {
        const filter = document.getElementById('filter');
        filter.value = step.filter;
        filter.dispatchEvent(new Event('input', { bubbles: true }));
      } else {
        document.getElementById(step.click).click();
      }
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      times.push(performance.now() - start);
    }
    return Math.max(...times) / 1000;
  }, JSON.stringify(act));
}

// What the page holds with the folder open, and how fast it filters and sorts.
async function withFolderOpen(page) {
  const nodes = await page.evaluate(() => {
    let count = 0;
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_ALL);
    while (walker.nextNode()) count += 1;
    return count;
  });
  const renderer = await pageRenderer(page);
  const memory = processMemory(renderer);
  const filter = await untilDrawn(page, [{ filter: 'h' }, { filter: 'ha' }, { filter: 'harvester' }, { filter: '' }]);
  const sort = await untilDrawn(page, [{ click: 'sort-role' }, { click: 'sort-name' }]);
  // What reading left for the collector is gone once the page has been idle
  // a while, as a modder looking at the list sees it.
  await new Promise((resolve) => setTimeout(resolve, kSettleSeconds * 1000));
  return { nodes, memory, settled: processMemory(renderer), filter, sort };
}

const seconds = (ms) => (ms === null ? `> ${kGiveUpSeconds}`.padStart(8) : (ms / 1000).toFixed(2).padStart(8));

const scripts = variants(tool, script);
const mebibytes = (bytes) => (bytes / 1048576).toFixed(0);
const browser = await launchBrowser({ headless: process.env.QUORLC_HEADFUL !== '1' });
try {
  console.log(`scripts of ${scripts[0].length} bytes; seconds from the click; the page's renderer in MiB,`
    + ' empty and with the folder open');
  console.log(`page                          scripts  first row  last row    nodes  empty RSS/PSS   open RSS/PSS`
    + `  ${kSettleSeconds} s later  filter s  sort s`);
  for (const count of kSizes) {
    for (const pagePath of pages) {
      const served = await servePage(pagePath);
      const { context, page } = await openServed(browser, served.url, { viewport: { width: 1280, height: 900 } });
      try {
        const empty = processMemory(await pageRenderer(page));
        await makeFolder(page, count, scripts);
        const { first, last } = await openFolder(page);
        const name = pagePath.length > 28 ? `…${pagePath.slice(-27)}` : pagePath;
        const { nodes, memory, settled, filter, sort } = await withFolderOpen(page);
        console.log(`${name.padEnd(28)} ${String(count).padStart(8)} ${seconds(first)}   ${seconds(last)}`
          + ` ${String(nodes).padStart(8)} ${`${mebibytes(empty.rss)}/${mebibytes(empty.pss)}`.padStart(14)}`
          + ` ${`${mebibytes(memory.rss)}/${mebibytes(memory.pss)}`.padStart(14)}`
          + ` ${`${mebibytes(settled.rss)}/${mebibytes(settled.pss)}`.padStart(11)} ${filter.toFixed(3).padStart(9)}`
          + ` ${sort.toFixed(3).padStart(7)}`);
      } finally {
        await context.close();
        served.close();
      }
    }
  }
} finally {
  await browser.close();
}
