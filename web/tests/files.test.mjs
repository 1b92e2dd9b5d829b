// Several files dropped at once: one row per file with its name, role and how
// Save keeps it (or why it cannot), and a row that opens the file's details.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  dropFiles, join, launchBrowser, openInspector, readFileSync, runTool, sampleNames, samplesDir, textOf, waitForDetails,
} from './support/inspector.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// A sample's row, from what the tool prints about it.
function sampleRow(name) {
  return { name, role: runTool([name, '--role'], samplesDir).stdout.trim(), save: 'as a download' };
}

test('a drop of several files lists them, and a row opens its file', async () => {
  const { context, page } = await openInspector(browser);
  try {
    const files = sampleNames.map((name) => ({ name, bytes: readFileSync(join(samplesDir, name)) }));
    // A header without a body: listed as such.
    const tank = files[0].bytes;
    files.push({ name: 'broken.qcs', bytes: tank.subarray(0, tank.length - 40) });
    await dropFiles(page, files);
    await page.waitForFunction((count) => document.querySelectorAll('#files .row[data-state=done]').length === count,
      files.length);

    const rows = await page.$$eval('#files .row', (list) => list.map((row) => {
      const [name, role, save] = [...row.children].map((cell) => cell.textContent);
      return { name, role, save };
    }));
    const expected = sampleNames.map(sampleRow);
    // Its header gives its role; without a body it cannot be saved.
    expected.push({ ...sampleRow(sampleNames[0]), name: 'broken.qcs', save: 'no: body not found' });
    assert.deepEqual(rows, expected);

    await page.click('#files .row:nth-child(3)');
    await waitForDetails(page, sampleNames[2]);
    assert.equal(await textOf(page, '#report'), runTool([sampleNames[2]], samplesDir).stdout);
    assert.equal(await textOf(page, '#listing'), runTool([sampleNames[2], '--listing'], samplesDir).stdout);

    await page.click('#files .row:nth-child(5)');
    await waitForDetails(page, 'broken.qcs');
    assert.match(await textOf(page, '#warning'), /^warning: broken\.qcs: /);
    assert.equal(await page.isDisabled('button#save'), true);

  } finally {
    await context.close();
  }
});
