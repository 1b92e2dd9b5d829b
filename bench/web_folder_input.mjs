// A mods folder through the browser's folder chooser, in a browser without
// File System Access (removed before the page loads): the time from the
// chooser's answer (its change event) to the folder's list read whole, for
// folders of 300, 2,000 and 10,000 scripts on disk. bench/web_folder.mjs
// times the same folders through the folder picker.
//
//   node bench/web_folder_input.mjs TOOL SCRIPT PAGE_HTML
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  launchBrowser, openInspector, temporaryFolder, withoutFileAccess,
} from '../web/tests/support/inspector.mjs';
import { variants } from './web_mods.mjs';

const [toolArgument, script, pagePath] = process.argv.slice(2);
if (!pagePath) {
  console.error('usage: node bench/web_folder_input.mjs TOOL SCRIPT PAGE_HTML');
  process.exit(2);
}
const kSizes = [300, 2000, 10000];

// The same layout as web_mods.mjs writes into the private file system.
function makeFolder(root, count, scripts) {
  for (let i = 0; i < count; ++i) {
    const depth = 1 + (i % 5);
    const names = [`mod${i % 5}`, ...Array.from({ length: depth - 1 }, (_, level) => `part${(i >> level) % 3}`)];
    const folder = join(root, 'mods', ...names);
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, `unit_${i}.qcs`), Buffer.from(scripts[i % scripts.length]));
  }
}

const scripts = variants(resolve(toolArgument), script);
const browser = await launchBrowser();
try {
  console.log(`scripts of ${scripts[0].length} bytes, through the folder chooser; seconds from its answer`);
  console.log(' scripts  list read');
  for (const count of kSizes) {
    const disk = temporaryFolder();
    const { context, page } = await openInspector(browser, pathToFileURL(resolve(pagePath)).href,
      { initScript: withoutFileAccess, viewport: { width: 1280, height: 900 } });
    try {
      makeFolder(disk.folder, count, scripts);
      await page.evaluate(() => {
        document.getElementById('folder').addEventListener('change', () => { window.benchStart = performance.now(); },
          { capture: true });
      });
      await page.setInputFiles('#folder', join(disk.folder, 'mods'));
      const ms = await page.evaluate(() => new Promise((done) => {
        const watch = setInterval(() => {
          const list = document.getElementById('files');
          if (list.getAttribute('aria-busy') !== 'true'
            && document.getElementById('files-caption').textContent.includes('holds')) {
            clearInterval(watch);
            done(performance.now() - window.benchStart);
          }
        }, 50);
      }));
      console.log(`${String(count).padStart(8)} ${(ms / 1000).toFixed(2).padStart(10)}`);
    } finally {
      await context.close();
      disk.remove();
    }
  }
} finally {
  await browser.close();
}
