// A mods folder in the page: the time from a click on "Open folder…" to the
// first row of the table with its role, and to the last, for folders of
// 300, 2,000 and 10,000 scripts, each page in turn on the same folder (a
// baseline page first, to pair the figures in one run). The folder lies in
// the page's private file system, served from 127.0.0.1, and the folder
// picker hands it over as a person's answer would.
//
//   node bench/web_folder.mjs TOOL SCRIPT PAGE_HTML...
//
// SCRIPT is a script of a realistic size; the folder holds it under six
// roles, saved by TOOL, in five mods up to five folders deep.
import { resolve } from 'node:path';
import { launchBrowser, openServed, servePage } from '../web/tests/support/inspector.mjs';
import { makeFolder, variants } from './web_mods.mjs';

const [toolArgument, script, ...pages] = process.argv.slice(2);
const tool = toolArgument && resolve(toolArgument);
if (pages.length === 0) {
  console.error('usage: node bench/web_folder.mjs TOOL SCRIPT PAGE_HTML...');
  process.exit(2);
}
const kSizes = [300, 2000, 10000];
// A page that takes longer than this for one folder is stopped there.
const kGiveUpSeconds = 300;

// Milliseconds from the click to the first row with a role and to the last,
// watched every 50 ms; null for one not reached in time.
async function openFolder(page, count) {
  await page.evaluate(({ count, giveUp }) => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('mods');
    window.benchTimes = new Promise((resolve) => {
      const times = { first: null, last: null };
      let start = 0;
      document.getElementById('open-folder').addEventListener('click', () => {
        start = performance.now();
        const watch = setInterval(() => {
          const roles = document.querySelectorAll('#files tbody td:nth-child(2), #files [role=option] .role');
          let shown = 0;
          for (const cell of roles) if (cell.textContent !== '') shown += 1;
          const now = performance.now() - start;
          if (shown > 0 && times.first === null) times.first = now;
          if (shown === count || now > giveUp * 1000) {
            if (shown === count) times.last = now;
            clearInterval(watch);
            resolve(times);
          }
        }, 50);
      }, { capture: true });
    });
  }, { count, giveUp: kGiveUpSeconds });
  await page.click('#open-folder');
  return page.evaluate(() => window.benchTimes);
}

const seconds = (ms) => (ms === null ? `> ${kGiveUpSeconds}`.padStart(8) : (ms / 1000).toFixed(2).padStart(8));

const scripts = variants(tool, script);
const browser = await launchBrowser();
try {
  console.log(`scripts of ${scripts[0].length} bytes; seconds from the click`);
  console.log('page                          scripts  first row  last row');
  for (const count of kSizes) {
    for (const pagePath of pages) {
      const served = await servePage(pagePath);
      const { context, page } = await openServed(browser, served.url, { viewport: { width: 1280, height: 900 } });
      try {
        await makeFolder(page, count, scripts);
        const { first, last } = await openFolder(page, count);
        const name = pagePath.length > 28 ? `…${pagePath.slice(-27)}` : pagePath;
        console.log(`${name.padEnd(28)} ${String(count).padStart(8)} ${seconds(first)}   ${seconds(last)}`);
      } finally {
        await context.close();
        served.close();
      }
    }
  }
} finally {
  await browser.close();
}
