// Several scripts given a role in one step, in place: a folder of 500
// scripts in the page's private file system is opened with "Open folder…"
// and read (the time to its last row with a role), then all its rows are
// chosen with Ctrl+A and given one role (the time from the click to the
// line that ends the step). The step should take at most twice the reading.
// With several pages (a baseline first), each run measures each page in
// turn, so that their figures pair.
//
//   node bench/web_roles.mjs TOOL SCRIPT PAGE_HTML... [RUNS]
import { resolve } from 'node:path';
import { launchBrowser, openServed, servePage } from '../web/tests/support/inspector.mjs';
import { makeFolder, variants } from './web_mods.mjs';

const [toolArgument, script, ...rest] = process.argv.slice(2);
const runs = /^\d+$/.test(rest.at(-1) || '') ? Number(rest.pop()) : 3;
const pagePaths = rest;
if (pagePaths.length === 0) {
  console.error('usage: node bench/web_roles.mjs TOOL SCRIPT PAGE_HTML... [RUNS]');
  process.exit(2);
}
const kCount = 500;
const kOption = '--setscoutid';

// Milliseconds from the click on "Open folder…" to the last row with a role.
async function readFolder(page) {
  await page.evaluate(() => {
    window.showDirectoryPicker = async () => (await navigator.storage.getDirectory()).getDirectoryHandle('mods');
  });
  const start = Date.now();
  await page.click('#open-folder');
  await page.waitForFunction(() => document.getElementById('files').getAttribute('aria-busy') !== 'true'
    && document.getElementById('files-caption').textContent.includes('holds'), null, { timeout: 600000, polling: 50 });
  return Date.now() - start;
}

// Milliseconds from the click on "Give the 500 chosen scripts the role …"
// to the line that ends the step; the line itself.
async function giveRole(page) {
  await page.focus('#files');
  await page.keyboard.press('ControlOrMeta+A');
  await page.selectOption('#several-role', kOption);
  const start = Date.now();
  await page.click('#give-role');
  await page.waitForFunction(() => /^Saved /.test(document.getElementById('several-status').textContent),
    null, { timeout: 600000, polling: 50 });
  return { ms: Date.now() - start, line: await page.textContent('#several-status') };
}

const scripts = variants(resolve(toolArgument), script);
const browser = await launchBrowser();
const served = await Promise.all(pagePaths.map((path) => servePage(path)));
try {
  console.log(`${kCount} scripts of ${scripts[0].length} bytes, in place; seconds`);
  console.log('run   read  give a role  ratio  page');
  for (let run = 1; run <= runs; ++run) {
    for (const [at, { url }] of served.entries()) {
      const { context, page } = await openServed(browser, url, { viewport: { width: 1280, height: 900 } });
      try {
        await makeFolder(page, kCount, scripts);
        const read = await readFolder(page);
        const { ms, line } = await giveRole(page);
        if (!line.startsWith(`Saved ${kCount} scripts`)) throw new Error(`the step ended with: ${line}`);
        console.log(`${String(run).padStart(3)} ${(read / 1000).toFixed(2).padStart(6)} ${(ms / 1000).toFixed(2).padStart(12)}`
          + ` ${(ms / read).toFixed(2).padStart(6)}  ${pagePaths[at]}`);
      } finally {
        await context.close();
      }
    }
  }
} finally {
  for (const { close } of served) close();
  await browser.close();
}
