// Several scripts given a role in one step, in place: a folder of 500
// scripts in the page's private file system is opened with "Open folder…"
// and read (the time to its last row with a role), then all its rows are
// chosen with Ctrl+A and given one role (the time from the click to the
// line that ends the step). The step should take at most twice the reading.
//
//   node bench/web_roles.mjs TOOL SCRIPT PAGE_HTML [RUNS]
import { resolve } from 'node:path';
import { launchBrowser, openServed, servePage } from '../web/tests/support/inspector.mjs';
import { makeFolder, variants } from './web_mods.mjs';

const [toolArgument, script, pagePath, runsArgument] = process.argv.slice(2);
if (!pagePath) {
  console.error('usage: node bench/web_roles.mjs TOOL SCRIPT PAGE_HTML [RUNS]');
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
const served = await servePage(pagePath);
try {
  console.log(`${kCount} scripts of ${scripts[0].length} bytes, in place; seconds`);
  console.log('run   read  give a role  ratio');
  for (let run = 1; run <= Number(runsArgument || 3); ++run) {
    const { context, page } = await openServed(browser, served.url, { viewport: { width: 1280, height: 900 } });
    try {
      await makeFolder(page, kCount, scripts);
      const read = await readFolder(page);
      const { ms, line } = await giveRole(page);
      if (!line.startsWith(`Saved ${kCount} scripts`)) throw new Error(`the step ended with: ${line}`);
      console.log(`${String(run).padStart(3)} ${(read / 1000).toFixed(2).padStart(6)} ${(ms / 1000).toFixed(2).padStart(12)}`
        + ` ${(ms / read).toFixed(2).padStart(6)}`);
    } finally {
      await context.close();
    }
  }
} finally {
  served.close();
  await browser.close();
}
