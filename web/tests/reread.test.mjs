// A folder changed on disk after it was listed (File System Access, the page
// served from the loopback address): a script re-roled by the tool opens
// with its new role, read again from its handle, and nothing else is read
// again; "Read the folder again" reads only what changed, by size and time,
// and keeps the place in the list.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openServed, putPrivateFile, textOf, toolSave, waitForDetails } from './support/inspector.mjs';
import { modsTree, openPrivateFolder, putTree, rowOf as row, sample, sharedBrowser } from './support/trees.mjs';

const shared = sharedBrowser({ serve: true });
const roleOf = (page, path) => page.$eval(`${row(path)} .role`, (cell) => cell.textContent);
const rowNames = (page) => page.$$eval('#files .row .name', (names) => names.map((name) => name.textContent));

// Counts, by name, the files the page asks its handles for.
const countReads = () => {
  window.reads = {};
  const getFile = FileSystemFileHandle.prototype.getFile;
  FileSystemFileHandle.prototype.getFile = function counted() {
    window.reads[this.name] = (window.reads[this.name] || 0) + 1;
    return getFile.call(this);
  };
};

test('a script re-roled behind the page opens with its new role, and the folder read again reads only what changed',
  async () => {
    const { context, page, errors } = await openServed(shared.browser, shared.served.url,
      { viewport: { width: 1280, height: 800 }, initScript: countReads });
    try {
      const tree = modsTree();
      await putTree(page, 'mods', tree);
      await openPrivateFolder(page, 'mods');
      const before = await roleOf(page, 'units/tank.qcs');
      await page.evaluate(() => { window.reads = {}; });

      await putPrivateFile(page, 'mods/units/tank.qcs', toolSave(tree['units/tank.qcs'], 'tank.qcs', '--setscoutid'));
      await page.click(row('units/tank.qcs'));
      await waitForDetails(page, 'units/tank.qcs');
      assert.equal(await page.$eval('#role', (picker) => picker.value), '--setscoutid');
      const after = await roleOf(page, 'units/tank.qcs');
      assert.notEqual(after, before);
      assert.deepEqual(await page.evaluate(() => window.reads), { 'tank.qcs': 1 });

      // Another script re-roled, one gone, one new; then the folder read again.
      await putPrivateFile(page, 'mods/units/deep/harvester.qcs',
        toolSave(tree['units/deep/harvester.qcs'], 'harvester.qcs', '--setscoutid'));
      await page.evaluate(async () => (await window.opfsHandle('mods/units')).removeEntry('broken.qcs'));
      await putPrivateFile(page, 'mods/units/new.qcs', sample('tank.qcs'));
      await page.focus('#files');
      await page.keyboard.press('End');
      const active = await page.getAttribute('#files', 'aria-activedescendant');
      await page.click('#reread');
      await page.waitForFunction(() => /^Read the folder again:/.test(document.getElementById('reread-status').textContent));
      assert.equal(await textOf(page, '#reread-status'),
        'Read the folder again: 1 file changed, 1 new, 1 gone; the other 4 are as they were.');
      assert.deepEqual(await rowNames(page), ['air/transporter.qcs', 'units/deep/advanced_tank.qcs',
        'units/deep/harvester.qcs', 'units/new.qcs', 'units/tank.qcs']);
      assert.equal(await roleOf(page, 'units/deep/harvester.qcs'), after);
      assert.equal(await page.getAttribute('#files', 'aria-activedescendant'), active);
      assert.equal(await textOf(page, '#details-name'), 'units/tank.qcs');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
