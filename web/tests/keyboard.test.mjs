// The page by keyboard alone: the list is one tab stop whose rows the arrow
// keys move through; Enter opens a file and leaves focus on the list, Tab
// reaches the role picker and Save, and after a save, when
// Save waits for another role, focus is on the picker, from which the next
// role is one key away.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  join, launchBrowser, nextDownload, openInspector, readFileSync, samplesDir, toolSave, waitForDetails,
} from './support/inspector.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

const focused = (page) => page.evaluate(() => {
  const element = document.activeElement;
  return element.id || element.textContent;
});

// Presses Tab until `id` has focus; fails after a handful.
async function tabTo(page, id) {
  for (let presses = 0; presses < 12; ++presses) {
    await page.keyboard.press('Tab');
    if ((await focused(page)) === id) return;
  }
  assert.fail(`Tab never reached #${id}`);
}

test('a keyboard-only pass keeps focus where the user acted', async () => {
  const { context, page } = await openInspector(browser, undefined, { viewport: { width: 1366, height: 768 } });
  try {
    await page.setInputFiles('#file', [join(samplesDir, 'tank.qcs'), join(samplesDir, 'harvester.qcs')]);
    await waitForDetails(page, 'tank.qcs');
    await page.waitForSelector('#files .row:nth-child(2)[data-state=done]');

    await page.focus('#files');
    const listTop = await page.$eval('#files', (list) => list.getBoundingClientRect().top);
    const active = () => page.$eval('#files', (list) => document.getElementById(list.getAttribute('aria-activedescendant'))
      .firstChild.textContent);
    // The list starts on the script shown; no row takes a tab stop of its own.
    assert.equal(await active(), 'tank.qcs');
    assert.equal(await page.$$eval('#files [tabindex], #files button, #files a', (found) => found.length), 0);
    await page.keyboard.press('ArrowDown');
    assert.equal(await active(), 'harvester.qcs');
    await page.keyboard.press('Enter');
    await waitForDetails(page, 'harvester.qcs');
    assert.equal(await focused(page), 'files');
    assert.equal(await page.$eval('#files .row:nth-child(2)', (row) => row.getAttribute('aria-selected')), 'true');
    assert.equal(await page.$eval('#files .row:nth-child(1)', (row) => row.getAttribute('aria-selected')), 'false');
    assert.equal(await page.$eval('#files', (list) => list.getBoundingClientRect().top), listTop);
    // Space opens as Enter does.
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press(' ');
    await waitForDetails(page, 'tank.qcs');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await waitForDetails(page, 'harvester.qcs');

    await tabTo(page, 'role');
    let bytes = readFileSync(join(samplesDir, 'harvester.qcs'));
    for (let save = 0; save < 2; ++save) {
      await page.keyboard.press('ArrowDown');
      const option = await page.$eval('select#role', (picker) => picker.value);
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'save');
      const download = await nextDownload(page, () => page.keyboard.press('Space'));
      // The page goes on with the copy it downloaded.
      bytes = toolSave(bytes, 'harvester.qcs', option);
      assert.deepEqual(download.bytes, bytes);
      await page.waitForFunction(() => document.getElementById('save').getAttribute('aria-disabled') === 'false'
        && document.getElementById('save').disabled);
      assert.equal(await focused(page), 'role', `after save ${save + 1}`);
    }
  } finally {
    await context.close();
  }
});
