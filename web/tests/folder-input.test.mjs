// A folder in a browser without File System Access (File System Access is
// removed before the page loads): "Open folder…" opens the browser's folder
// chooser, whose files Chromium's DevTools fill with their paths, and the
// list works as from a picked folder. The page says once that it saves
// copies; a saved copy keeps the script's own name.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { join, openInspector, textOf, toolSave, withoutFileAccess } from './support/inspector.mjs';
import { modsTree, saveCopy, sharedBrowser, waitForList } from './support/trees.mjs';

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
    const saved = await saveCopy(page, 'units/deep/harvester.qcs', '--setscoutid');
    assert.equal(saved.name, 'harvester.qcs');
    assert.ok(saved.bytes.equals(toolSave(modsTree()['units/deep/harvester.qcs'], 'harvester.qcs', '--setscoutid')));
    assert.deepEqual(errors, []);
  });
});

// No automation drops a real folder: the browser's entries for one are made
// in the page from the tree's files, as webkitGetAsEntry() hands them over.
describe('a folder dropped on the page, walked through its entries', () => {
  test('lists its scripts at their paths inside it, and saves a copy under the script\'s own name', async () => {
    const { context, page, errors } = await openInspector(shared.browser, undefined, { initScript: withoutFileAccess });
    try {
      const tree = Object.entries(modsTree()).map(([path, bytes]) => [path, [...bytes]]);
      const transfer = await page.evaluateHandle((list) => {
        const folder = (name, children) => ({
          isFile: false, isDirectory: true, name,
          createReader: () => {
            let given = false;
            return { readEntries: (ok) => { ok(given ? [] : children); given = true; } };
          },
        });
        const file = (name, bytes) => ({
          isFile: true, isDirectory: false, name, file: (ok) => ok(new File([new Uint8Array(bytes)], name)),
        });
        const root = { children: new Map() };
        for (const [path, bytes] of list) {
          const parts = path.split('/');
          let at = root;
          for (const part of parts.slice(0, -1)) {
            if (!at.children.has(part)) at.children.set(part, { children: new Map() });
            at = at.children.get(part);
          }
          at.children.set(parts.at(-1), { bytes });
        }
        const entryOf = (name, node) => (node.bytes ? file(name, node.bytes)
          : folder(name, [...node.children].map(([child, value]) => entryOf(child, value))));
        const mods = entryOf('mods', root);
        DataTransferItem.prototype.webkitGetAsEntry = () => mods;
        const data = new DataTransfer();
        data.items.add(new File([], 'mods'));
        return data;
      }, tree);
      await page.dispatchEvent('body', 'drop', { dataTransfer: transfer });
      await waitForList(page);
      assert.deepEqual(await rowNames(page), ['air/transporter.qcs', 'units/broken.qcs', 'units/deep/advanced_tank.qcs',
        'units/deep/harvester.qcs', 'units/tank.qcs']);
      assert.match(await textOf(page, '#files-caption'), /^The folder mods holds /);
      assert.equal(await page.isVisible('#reread'), true);
      const saved = await saveCopy(page, 'units/tank.qcs', '--setharvesterid');
      assert.equal(saved.name, 'tank.qcs');
      assert.ok(saved.bytes.equals(toolSave(modsTree()['units/tank.qcs'], 'tank.qcs', '--setharvesterid')));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});
