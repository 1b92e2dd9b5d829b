// A large file: the page shows progress and keeps answering while the worker
// loads it, and the listing view, which holds only the lines in sight, shows
// the right ones wherever it is scrolled.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { dirname } from 'node:path';
import {
  basename, benchFixture, join, launchBrowser, openInspector, runTool, samplesDir, textOf, waitForDetails,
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

// Scrolls the listing view to `top` (the browser clamps it) and returns the
// scroll position, the line height and the lines the view holds, from the
// first one in sight.
function scrollListing(page, top) {
  return page.evaluate(async (wanted) => {
    const view = document.getElementById('listing-view');
    const text = document.getElementById('listing');
    view.scrollTop = wanted;
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const height = parseFloat(getComputedStyle(text).lineHeight);
    // Lines above the view's top, the one cut by it not counted.
    const hidden = Math.floor((view.scrollTop - new DOMMatrix(getComputedStyle(text).transform).m42) / height + 1e-6);
    return { top: view.scrollTop, height, lines: text.textContent.split('\n').slice(hidden) };
  }, top);
}

// Fixtures whose listings are shorter and longer than the height a browser
// gives an element: scrolled line by line, or through a scaled range.
for (const { fixture, scaled } of [{ fixture: 'junk-16m', scaled: false }, { fixture: 'code-4m', scaled: true }]) {
  test(`the listing view shows the lines in sight (${fixture})`, { timeout: 120000 }, async () => {
    const path = benchFixture('fixtures', fixture);
    const { context, page } = await openInspector(browser);
    try {
      await page.setInputFiles('#file', path);
      await waitForDetails(page, basename(path));
      const listing = runTool([basename(path), '--listing'], dirname(path)).stdout.split('\n');
      listing.pop();  // after the last line's end
      const start = await scrollListing(page, 0);
      assert.deepEqual(start.lines.slice(0, 5), listing.slice(0, 5));
      if (!scaled) {
        const middle = await scrollListing(page, 12345 * start.height);
        assert.deepEqual(middle.lines.slice(0, 5), listing.slice(12345, 12350));
      }
      const end = await scrollListing(page, 1e9);
      assert.ok(end.top > 0);
      assert.deepEqual(end.lines.filter((line) => line !== '').slice(-3), listing.slice(-3));
    } finally {
      await context.close();
    }
  });
}
