// A large file: the page shows progress and keeps answering while the worker
// loads it, and the listing view, which holds only the lines in sight, shows
// the right ones wherever it is scrolled.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { dirname } from 'node:path';
import {
  basename, benchFixture, join, launchBrowser, nextDownload, openInspector, runTool, samplesDir, smallMemoryPage, textOf,
  waitForDetails, withoutFileAccess,
} from './support/inspector.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

test('a 16 MiB file loads while a timer on the page keeps running', { timeout: 120000 }, async () => {
  const fixture = benchFixture('fixtures', 'junk-16m');
  const { context, page } = await openInspector(browser);
  try {
    await page.evaluate(() => {
      window.ticks = [];
      window.progressShown = false;
      setInterval(() => window.ticks.push(performance.now()), 10);
      new MutationObserver(() => {
        if (!document.getElementById('progress-area').hidden) window.progressShown = true;
      }).observe(document.getElementById('progress-area'), { attributes: true });
    });
    await page.setInputFiles('#file', fixture);
    const started = await page.evaluate(() => performance.now());
    await waitForDetails(page, basename(fixture));
    const { ticks, progressShown, finished } = await page.evaluate(() => ({
      ticks: window.ticks, progressShown: window.progressShown, finished: performance.now(),
    }));
    const during = ticks.filter((tick) => tick >= started && tick <= finished);
    const longestGap = Math.max(...during.slice(1).map((tick, i) => tick - during[i]));
    // Loading this file on the page's own thread would stop the timer for
    // most of the time the load takes; in the worker, it hardly pauses.
    const took = finished - started;
    assert.ok(progressShown, 'the progress bar was never shown');
    assert.ok(longestGap < took / 3, `the timer stood still for ${longestGap} of ${took} ms`);
    assert.equal(await textOf(page, '#warning'), '');
  } finally {
    await context.close();
  }
});

test('a new choice while a large file loads stops that work and shows the new file', { timeout: 120000 }, async () => {
  const { context, page } = await openInspector(browser);
  try {
    await page.setInputFiles('#file', benchFixture('fixtures', 'code-4m'));
    await page.waitForSelector('#details[data-state=loading]', { state: 'attached' });
    await page.setInputFiles('#file', join(samplesDir, 'tank.qcs'));
    await waitForDetails(page, 'tank.qcs');
    assert.equal(await textOf(page, '#report'), runTool(['tank.qcs'], samplesDir).stdout);
    assert.equal(await textOf(page, '#listing'), runTool(['tank.qcs', '--listing'], samplesDir).stdout);
    assert.equal(await page.isVisible('#progress-area'), false);
  } finally {
    await context.close();
  }
});

// Scrolls the listing view to `top` (the browser clamps it), waits until the
// lines in sight are in, and returns the scroll position, the line height,
// the lines the view holds from the first one in sight, and where the last of
// them ends, from the top of the view.
function scrollListing(page, top) {
  return page.evaluate(async (wanted) => {
    const view = document.getElementById('listing-view');
    const text = document.getElementById('listing');
    const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const offset = () => text.getBoundingClientRect().top - view.getBoundingClientRect().top - view.clientTop;
    view.scrollTop = wanted;
    // In once no lines are on their way and the block of lines covers the
    // view. The scroll is handled by the frame after it, so the view is busy
    // by then if it needs other lines; the block it holds before they come
    // covers the view too, with the lines of where it was.
    for (;;) {
      await frame();
      await frame();
      if (view.getAttribute('aria-busy') === 'true') continue;
      const box = (text.textContent.split('\n').length - 1) * parseFloat(getComputedStyle(text).lineHeight);
      if (offset() <= 0.5 && offset() + box >= Math.min(view.clientHeight, box) - 0.5) break;
    }
    const height = parseFloat(getComputedStyle(text).lineHeight);
    // Lines above the view's top, the one cut by it not counted.
    const hidden = Math.floor(-offset() / height + 0.01);
    const lines = text.textContent.split('\n');
    lines.pop();  // after the last line's end
    return {
      top: view.scrollTop, height, lines: lines.slice(hidden), end: offset() + lines.length * height, view: view.clientHeight,
    };
  }, top);
}

// The tool's listing as lines.
function toolListing(path) {
  const lines = runTool([basename(path), '--listing'], dirname(path)).stdout.split('\n');
  lines.pop();
  return lines;
}

// Fixtures whose listings are shorter and longer than the height a browser
// gives an element: scrolled line by line, or through a scaled range. The
// last line is reached exactly: it ends at the bottom of the view.
for (const { fixture, scaled } of [{ fixture: 'junk-16m', scaled: false }, { fixture: 'code-4m', scaled: true }]) {
  test(`the listing view shows the lines in sight (${fixture})`, { timeout: 120000 }, async () => {
    const path = benchFixture('fixtures', fixture);
    const { context, page } = await openInspector(browser);
    try {
      await page.setInputFiles('#file', path);
      await waitForDetails(page, basename(path));
      const listing = toolListing(path);
      const start = await scrollListing(page, 0);
      assert.deepEqual(start.lines.slice(0, 5), listing.slice(0, 5));
      if (!scaled) {
        const middle = await scrollListing(page, 12345 * start.height);
        assert.deepEqual(middle.lines.slice(0, 5), listing.slice(12345, 12350));
      }
      const end = await scrollListing(page, 1e9);
      assert.ok(end.top > 0);
      assert.deepEqual(end.lines.slice(-3), listing.slice(-3));
      assert.ok(Math.abs(end.end - end.view) < 1, `the last line ends at ${end.end} px in a view of ${end.view} px`);
    } finally {
      await context.close();
    }
  });
}

// Under a memory cap of 64 MiB the 67 MB listing of 4 MiB of code could
// never be held whole: only the lister's index and the lines asked for are.
test('a listing far larger than the page\'s memory shows its last line and saves whole', { timeout: 180000 }, async () => {
  const path = benchFixture('fixtures', 'code-4m');
  // Saved as a download, made of pieces; the browser's picker is a person's to answer.
  const { context, page } = await openInspector(browser, smallMemoryPage, { initScript: withoutFileAccess });
  try {
    await page.setInputFiles('#file', path);
    await waitForDetails(page, basename(path));
    const tool = runTool([basename(path), '--listing'], dirname(path)).stdout;
    const listing = tool.split('\n');
    listing.pop();
    assert.equal(await textOf(page, '#listing-info'), `${listing.length.toLocaleString('en')} lines`);
    assert.ok(tool.startsWith(await textOf(page, '#listing')));
    const end = await scrollListing(page, 1e9);
    assert.equal(end.lines.at(-1), listing.at(-1));
    assert.ok(Math.abs(end.end - end.view) < 1, `the last line ends at ${end.end} px in a view of ${end.view} px`);
    const saved = await nextDownload(page, () => page.click('#save-listing'));
    assert.ok(saved.bytes.equals(Buffer.from(tool, 'utf8')), 'the saved listing differs from --listing');
  } finally {
    await context.close();
  }
});

test('the report and Save come before the listing is made', { timeout: 120000 }, async () => {
  const { context, page } = await openInspector(browser);
  try {
    // Seen in the page, at the moment the load ends: a role can be picked and
    // saved while the listing is still in the making.
    await page.evaluate(() => {
      const details = document.getElementById('details');
      window.atLoad = new Promise((resolve) => {
        new MutationObserver((changes, observer) => {
          if (details.dataset.state !== 'complete') return;
          observer.disconnect();
          const picker = document.getElementById('role');
          picker.value = '--settankid';
          picker.dispatchEvent(new Event('change'));
          resolve({
            listing: details.dataset.listing, report: document.getElementById('report').textContent !== '',
            save: !document.getElementById('save').disabled, saveListing: !document.getElementById('save-listing').disabled,
          });
        }).observe(details, { attributes: true });
      });
    });
    await page.setInputFiles('#file', benchFixture('fixtures', 'code-4m'));
    assert.deepEqual(await page.evaluate(() => window.atLoad), { listing: 'making', report: true, save: true, saveListing: false });
    await page.waitForSelector('#details[data-listing=shown]', { state: 'attached', timeout: 60000 });
    assert.equal(await page.isDisabled('#save-listing'), false);
  } finally {
    await context.close();
  }
});

// The small file loads while the big one's listing is made, and opening it
// drops that listing rather than waiting for it.
test('a small file dropped with a big one is not held up by its listing', { timeout: 120000 }, async () => {
  const big = benchFixture('fixtures', 'code-4m');
  const { context, page } = await openInspector(browser);
  try {
    await page.evaluate(() => {
      const details = document.getElementById('details');
      window.smallDone = new Promise((resolve) => {
        new MutationObserver((changes, observer) => {
          const row = document.querySelector('#files .row:nth-child(2)');
          if (!row || row.dataset.state !== 'done') return;
          observer.disconnect();
          resolve(details.dataset.listing);
        }).observe(document.getElementById('files'), { attributes: true, subtree: true });
      });
    });
    await page.setInputFiles('#file', [big, join(samplesDir, 'tank.qcs')]);
    assert.equal(await page.evaluate(() => window.smallDone), 'making');
    await page.click('#files .row:nth-child(2)');
    await waitForDetails(page, 'tank.qcs');
    assert.equal(await textOf(page, '#listing'), runTool(['tank.qcs', '--listing'], samplesDir).stdout);
  } finally {
    await context.close();
  }
});
