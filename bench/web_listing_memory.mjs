// The page's memory while it saves a script's whole listing: the resident
// memory of all of headless Chromium's processes (the tab, its workers, and
// the browser process that keeps a download's pieces), sampled every 100 ms,
// above what they held with the listing in view just before. Both ways the
// page saves: into a file the browser writes (here a file of the page's
// private file system, the picker being a person's to answer), and as a
// download. The listing's bytes are checked against the tool's.
//
//   node bench/web_listing_memory.mjs PAGE TOOL FIXTURE
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, createReadStream } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';
import {
  launchBrowser, openServed, privateFileDigest, servePage, waitForDetails, withoutFileAccess,
} from '../web/tests/support/inspector.mjs';

const [pageFile, toolArgument, fixture] = process.argv.slice(2);
if (!fixture) {
  console.error('usage: node bench/web_listing_memory.mjs PAGE TOOL FIXTURE');
  process.exit(2);
}
const tool = resolve(toolArgument);

// The resident memory of `pid` and every process under it, in bytes.
function treeResident(pid) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // Gone since the listing.
    }
  }
  let total = 0;
  const pending = [pid];
  while (pending.length > 0) {
    const current = pending.pop();
    try {
      const rss = readFileSync(`/proc/${current}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB$/m);
      if (rss) total += Number(rss[1]) * 1024;
    } catch {
      continue;
    }
    for (const [child, parent] of parents) if (parent === current) pending.push(child);
  }
  return total;
}

// The tool's listing, hashed as it streams: it is far larger than is worth holding.
function toolListingDigest() {
  return new Promise((resolve, reject) => {
    const hash = createHash('sha256');
    const child = spawn(tool, [basename(fixture), '--listing'], { cwd: dirname(fixture), stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.on('data', (chunk) => hash.update(chunk));
    child.on('error', reject);
    child.on('close', (status) => (status === 0 ? resolve(hash.digest('hex')) : reject(new Error(`the tool exited with ${status}`))));
  });
}

function fileDigest(path) {
  return new Promise((resolve, reject) => {
    const hash = createHash('sha256');
    createReadStream(path).on('data', (chunk) => hash.update(chunk)).on('end', () => resolve(hash.digest('hex'))).on('error', reject);
  });
}

const mib = (bytes) => `${(bytes / 1048576).toFixed(0)} MiB`;

// Runs `save` while sampling; the peak above the memory before it, and what
// is still held above it a few seconds after.
async function measure(pid, save) {
  const before = treeResident(pid);
  let peak = before;
  const timer = setInterval(() => { peak = Math.max(peak, treeResident(pid)); }, 100);
  const started = Date.now();
  try {
    await save();
  } finally {
    clearInterval(timer);
  }
  const seconds = (Date.now() - started) / 1000;
  await new Promise((resolve) => setTimeout(resolve, 3000));
  return { before, peak: peak - before, after: treeResident(pid) - before, seconds };
}

const expected = await toolListingDigest();
const server = await servePage(pageFile);
const browser = await launchBrowser();
const pid = browser.process ? browser.process().pid : null;
try {
  console.log('way                    listing ready   peak added   still held   seconds   bytes');
  for (const way of ['file', 'download']) {
    const options = way === 'download' ? { initScript: withoutFileAccess } : {};
    const { context, page } = await openServed(browser, server.url, options);
    try {
      await page.setInputFiles('#file', fixture);
      await waitForDetails(page, basename(fixture), 600000);
      // A page from before the listing could be written into a file has only the download.
      if (way === 'file' && !(await page.evaluate(() => typeof writeListing === 'function'))) continue;
      let digest = '';
      const figures = await measure(pid, async () => {
        if (way === 'file') {
          await page.evaluate(async () => writeListing(listing, await window.opfsHandle('listing.txt', true)));
        } else {
          const saved = await nextDownloadPath(page);
          digest = await fileDigest(saved);
        }
      });
      if (way === 'file') digest = await privateFileDigest(page, 'listing.txt');
      console.log(`${way.padEnd(22)} ${mib(figures.before).padStart(13)} ${mib(figures.peak).padStart(12)}`
        + ` ${mib(figures.after).padStart(12)} ${figures.seconds.toFixed(0).padStart(9)}   ${digest === expected ? 'equal' : 'DIFFER'}`);
    } finally {
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}

// The download's file, once the browser has written it whole.
async function nextDownloadPath(page) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 600000 }), page.click('#save-listing')]);
  return download.path();
}
