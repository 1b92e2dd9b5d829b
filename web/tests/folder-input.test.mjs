// A folder in a browser without File System Access (File System Access is
// removed before the page loads): "Open folder…" opens the browser's folder
// chooser, whose files Chromium's DevTools fill with their paths, and the
// list works as from a picked folder. The page says once that it saves
// copies; a saved copy keeps the script's own name.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  join, nextDownload, openInspector, textOf, toolSave, waitForDetails, withoutFileAccess,
} from './support/inspector.mjs';
import { modsTree, rowOf, sharedBrowser, waitForList } from './support/trees.mjs';

const shared = sharedBrowser({ disk: true });

const rowNames = (page) => page.$$eval('#files .row:not([hidden]) .name', (names) => names.map((name) => name.textContent));

describe('a folder through the folder chooser', () => {
  let context;
  let page;
  let errors;
  before(async () => {
    ({ context, page, errors } = await openInspector(shared.browser, undefined, { initScript: withoutFileAccess }));
  });
  after(() => context.close());

  test('"Open folder…" is the folder chooser, and the page says once that it saves copies', async () => {
    assert.equal(await page.isVisible('#open-folder'), false);
    assert.equal(await page.isVisible('#open-folder-input'), true);
    assert.equal(await page.getAttribute('#folder', 'webkitdirectory'), '');
    assert.equal((await textOf(page, '#copies-note')).replace(/\s+/g, ' '), 'This browser saves copies: a script saved with a new role is'
      + ' downloaded, and the file on disk is not written over.');
    assert.equal(await page.isVisible('#copies-note'), true);
    // The button opens the chooser itself.
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#open-folder-input')]);
    assert.equal(chooser.isMultiple(), true);
  });

  test('lists the folder\'s scripts at their paths inside it, in natural order, and counts the rest', async () => {
    await page.setInputFiles('#folder', join(shared.disk.folder, 'mods'));
    await waitForList(page);
    assert.deepEqual(await rowNames(page), ['air/transporter.qcs', 'units/broken.qcs', 'units/deep/advanced_tank.qcs',
      'units/deep/harvester.qcs', 'units/tank.qcs']);
    assert.match(await textOf(page, '#files-caption'), /^The folder mods holds /);
    assert.equal(await textOf(page, '#other-files'), '1 other file not shown: they are not compiled scripts.');
    // The browser gave the files as they were when chosen: the folder cannot be read again.
    assert.equal(await page.isVisible('#reread'), false);
  });

  test('a script opens from its row, and its save is a download under its own name with the tool\'s bytes', async () => {
    await page.click(rowOf('units/deep/harvester.qcs'));
    await waitForDetails(page, 'units/deep/harvester.qcs');
    await page.selectOption('#role', '--setscoutid');
    const saved = await nextDownload(page, () => page.click('#save'));
    assert.equal(saved.name, 'harvester.qcs');
    assert.ok(saved.bytes.equals(toolSave(modsTree()['units/deep/harvester.qcs'], 'harvester.qcs', '--setscoutid')));
    assert.deepEqual(errors, []);
  });
});
