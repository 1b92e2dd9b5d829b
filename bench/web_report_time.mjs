// The page against the command line on one fixture: the time from choosing
// the file in quorlc-inspector.html (headless Chromium, the page loaded and
// its worker ready) to the frame that shows its header report, paired run by
// run with the whole process `quorlc-script FILE`.
//
//   node bench/web_report_time.mjs RUNS TOOL FIXTURE...
import { spawnSync } from 'node:child_process';
import { basename } from 'node:path';
import { launchBrowser, openInspector } from '../web/tests/support/inspector.mjs';

const [runs, tool, ...fixtures] = process.argv.slice(2);
if (fixtures.length === 0) {
  console.error('usage: node bench/web_report_time.mjs RUNS TOOL FIXTURE...');
  process.exit(2);
}

function toolMilliseconds(fixture) {
  const start = process.hrtime.bigint();
  const result = spawnSync(tool, [fixture], { stdio: ['ignore', 'ignore', 'ignore'] });
  if (result.status !== 0) throw new Error(`${tool} ${fixture} exited with ${result.status}`);
  return Number(process.hrtime.bigint() - start) / 1e6;
}

// Each run in a fresh page, so no worker carries memory or a listing in
// progress from the run before.
async function pageMilliseconds(browser, fixture) {
  const { context, page } = await openInspector(browser);
  try {
    await page.evaluate(() => {
      window.benchTimes = new Promise((resolve) => {
        let chosen = 0;
        window.addEventListener('change', () => { chosen = performance.now(); }, { capture: true });
        const report = document.getElementById('report');
        new MutationObserver(() => {
          if (report.textContent !== '') requestAnimationFrame(() => resolve(performance.now() - chosen));
        }).observe(report, { childList: true, characterData: true, subtree: true });
      });
    });
    await page.setInputFiles('#file', fixture);
    return await page.evaluate(() => window.benchTimes);
  } finally {
    await context.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launchBrowser();
try {
  console.log('fixture            runs   page median   tool median   page / tool');
  for (const fixture of fixtures) {
    const page = [];
    const native = [];
    for (let run = 0; run < Number(runs); ++run) {
      native.push(toolMilliseconds(fixture));
      page.push(await pageMilliseconds(browser, fixture));
    }
    const ratio = median(page) / median(native);
    console.log(`${basename(fixture).padEnd(18)} ${String(runs).padStart(4)} ${median(page).toFixed(0).padStart(10)} ms`
      + ` ${median(native).toFixed(0).padStart(10)} ms ${ratio.toFixed(2).padStart(12)}x`);
  }
} finally {
  await browser.close();
}
