// The page's memory while it saves a script's whole listing: the resident
// memory of the tab (its renderer, which runs its workers too) and of all of
// headless Chromium's processes (the browser process keeps a download's
// pieces until they go to disk), sampled about every 100 ms, above what they
// held with the listing in view just before. The browser runs with a profile
// on disk, as a modder's does: in a private window it would keep files and
// downloads in memory. Both ways the
// page saves: into a file the browser writes (here a file of the page's
// private file system, the picker being a person's to answer), and as a
// download. The listing's bytes are checked against the tool's.
//
//   node bench/web_listing_memory.mjs PAGE TOOL FIXTURE
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createReadStream } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';
import {
  addPrivateFileHelpers, browserOptions, chromium, privateFileDigest, servePage, temporaryFolder, waitForDetails,
  withoutFileAccess,
} from '../web/tests/support/inspector.mjs';
import { browserResident } from './web_memory.mjs';

const [pageFile, toolArgument, fixture] = process.argv.slice(2);
if (!fixture) {
  console.error('usage: node bench/web_listing_memory.mjs PAGE TOOL FIXTURE');
  process.exit(2);
}
const tool = resolve(toolArgument);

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
async function measure(session, save) {
  const before = await browserResident(session);
  const peak = { ...before };
  let saving = true;
  const sampling = (async () => {
    while (saving) {
      const now = await browserResident(session);
      peak.tab = Math.max(peak.tab, now.tab);
      peak.all = Math.max(peak.all, now.all);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  })();
  const started = Date.now();
  try {
    await save();
  } finally {
    saving = false;
    await sampling;
  }
  const seconds = (Date.now() - started) / 1000;
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const after = await browserResident(session);
  return {
    before,
    peak: { tab: peak.tab - before.tab, all: peak.all - before.all },
    after: { tab: after.tab - before.tab, all: after.all - before.all },
    seconds,
  };
}

const expected = await toolListingDigest();
const server = await servePage(pageFile);
console.log('way        tab: ready    peak added   held after   all: ready    peak added   held after   seconds   bytes');
try {
  for (const way of ['file', 'download']) {
    const profile = temporaryFolder();
    const context = await chromium.launchPersistentContext(profile.folder, { ...browserOptions, acceptDownloads: true });
    try {
      if (way === 'download') await context.addInitScript(withoutFileAccess);
      const session = await context.browser()?.newBrowserCDPSession() ?? await context.newCDPSession(context.pages()[0]);
      const page = context.pages()[0] || await context.newPage();
      await page.goto(server.url);
      await page.waitForSelector('body[data-ready=true]', { state: 'attached' });
      await addPrivateFileHelpers(page);
      await page.setInputFiles('#file', fixture);
      await waitForDetails(page, basename(fixture), 600000);
      // A page from before the listing could be written into a file has only the download.
      if (way === 'file' && !(await page.evaluate(() => typeof writeListing === 'function'))) continue;
      let digest = '';
      const figures = await measure(session, async () => {
        if (way === 'file') {
          await page.evaluate(async () => writeListing(listing, await window.opfsHandle('listing.txt', true)));
        } else {
          digest = await fileDigest(await nextDownloadPath(page));
        }
      });
      if (way === 'file') digest = await privateFileDigest(page, 'listing.txt');
      const { before, peak, after } = figures;
      const columns = [before.tab, peak.tab, after.tab, before.all, peak.all, after.all].map((bytes) => mib(bytes).padStart(12));
      console.log(`${way.padEnd(10)} ${columns.join(' ')}`
        + ` ${figures.seconds.toFixed(0).padStart(9)}   ${digest === expected ? 'equal' : 'DIFFER'}`);
    } finally {
      await context.close();
      profile.remove();
    }
  }
} finally {
  server.close();
}

// The download's file, once the browser has written it whole.
async function nextDownloadPath(page) {
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 600000 }), page.click('#save-listing')]);
  return download.path();
}
