// Several rows of a folder (File System Access, the page served from the
// loopback address) chosen by mouse and keys, given a role in one step and
// saved in place, then undone: every file is the tool's save, then its
// original again; a file changed again in between is refused and left as
// it is. What the step takes on 500 scripts is the benchmark's
// (bench/web_roles.mjs).
import assert from 'node:assert/strict';
import { after, beforeEach, describe, test } from 'node:test';
import { openServed, privateFile, putPrivateFile, textOf, toolSave, waitForDetails } from './support/inspector.mjs';
import { modsTree, openPrivateFolder, putTree, rowOf as row, sharedBrowser } from './support/trees.mjs';

const shared = sharedBrowser({ serve: true });

const kOrder = ['air/transporter.qcs', 'units/broken.qcs', 'units/deep/advanced_tank.qcs', 'units/deep/harvester.qcs',
  'units/tank.qcs'];
const chosen = (page) => page.$$eval('#files .row[aria-selected=true] .name', (names) => names.map((name) => name.textContent));
const nameOf = (path) => path.slice(path.lastIndexOf('/') + 1);

// Chooses the rows the filter `text` shows, by Ctrl+A, and clears the filter.
async function chooseShown(page, text) {
  await page.fill('#filter', text);
  await page.focus('#files');
  await page.keyboard.press('ControlOrMeta+A');
  await page.fill('#filter', '');
}

async function giveRole(page, option) {
  await page.selectOption('#several-role', option);
  await page.click('#give-role');
  await page.waitForFunction(() => /^Saved /.test(document.getElementById('several-status').textContent));
  return {
    status: await textOf(page, '#several-status'),
    failures: await page.$$eval('#several-failures li', (lines) => lines.map((line) => line.textContent)),
  };
}

async function undo(page) {
  await page.click('#undo');
  await page.waitForFunction(() => /again/.test(document.getElementById('undo-status').textContent));
  return page.$$eval('#undo-status p, #undo-status li', (lines) => lines.map((line) => line.textContent));
}

describe('several rows at once', () => {
  let context;
  let page;
  beforeEach(async () => {
    if (context) await context.close();
    ({ context, page } = await openServed(shared.browser, shared.served.url, { viewport: { width: 1280, height: 800 } }));
    await putTree(page, 'mods', modsTree());
    await openPrivateFolder(page, 'mods');
  });
  after(() => context.close());

  test('are chosen with Shift and Ctrl by mouse, Shift with the arrows, and Ctrl+A among the rows shown', async () => {
    await page.click(row(kOrder[0]));
    await page.click(row(kOrder[2]), { modifiers: ['Shift'] });
    assert.deepEqual(await chosen(page), kOrder.slice(0, 3));
    await page.click(row(kOrder[1]), { modifiers: ['ControlOrMeta'] });
    assert.deepEqual(await chosen(page), [kOrder[0], kOrder[2]]);
    assert.equal(await page.isVisible('#several'), true);
    assert.equal(await textOf(page, '#give-role'), 'Give the 2 chosen scripts the role …');
    // The keys go on from the row clicked last.
    await page.keyboard.press('Shift+ArrowDown');
    await page.keyboard.press('Shift+ArrowDown');
    assert.deepEqual(await chosen(page), kOrder.slice(1, 4));
    await chooseShown(page, 'deep/');
    assert.deepEqual(await chosen(page), kOrder.slice(2, 4));
    assert.equal(await page.getAttribute('#files', 'aria-multiselectable'), 'true');
  });

  test('are given a role in one step, each saved in place, then undone to their originals', async () => {
    await chooseShown(page, 'units/');
    const { status, failures } = await giveRole(page, '--setscoutid');
    assert.equal(status, 'Saved 3 scripts of 4 with the new role; 1 script failed:');
    assert.equal(failures.length, 1);
    assert.match(failures[0], /^units\/broken\.qcs: ./);
    const tree = modsTree();
    for (const path of kOrder.slice(2)) {
      assert.ok((await privateFile(page, `mods/${path}`)).equals(toolSave(tree[path], nameOf(path), '--setscoutid')), path);
    }
    // The rows show the new role.
    const role = await page.$eval(`${row('units/tank.qcs')} .role`, (cell) => cell.textContent);
    assert.equal(await page.$eval(`${row('units/deep/harvester.qcs')} .role`, (cell) => cell.textContent), role);

    assert.deepEqual(await undo(page), ['Undone: 3 scripts have their old bytes again.']);
    for (const path of kOrder) assert.ok((await privateFile(page, `mods/${path}`)).equals(tree[path]), path);
    assert.equal(await page.isVisible('#undo'), false);
  });

  test('a file that fails in the middle of the step is named with why, and the others are saved and undone', async () => {
    // The workers write the files: one write is refused there, and one file
    // is gone before the step.
    for (const worker of page.workers()) {
      await worker.evaluate(() => {
        const real = FileSystemFileHandle.prototype.createWritable;
        FileSystemFileHandle.prototype.createWritable = function createWritable() {
          if (this.name === 'advanced_tank.qcs') return Promise.reject(new DOMException('Refused here.', 'NotAllowedError'));
          return real.call(this);
        };
      });
    }
    await page.evaluate(async () => (await window.opfsHandle('mods/units')).removeEntry('tank.qcs'));
    await chooseShown(page, 'units/');
    const { status, failures } = await giveRole(page, '--setscoutid');
    assert.equal(status, 'Saved 1 script of 4 with the new role; 3 scripts failed:');
    assert.match(failures[0], /^units\/broken\.qcs: ./);
    assert.deepEqual(failures.slice(1), [
      'units/deep/advanced_tank.qcs was not saved: the browser could not write it (Refused here.), and left it as it was.',
      'units/tank.qcs was not saved. Choose the file again: it was moved or replaced.',
    ]);
    const tree = modsTree();
    assert.ok((await privateFile(page, 'mods/units/deep/harvester.qcs'))
      .equals(toolSave(tree['units/deep/harvester.qcs'], 'harvester.qcs', '--setscoutid')));
    assert.ok((await privateFile(page, 'mods/units/deep/advanced_tank.qcs')).equals(tree['units/deep/advanced_tank.qcs']));
    assert.deepEqual(await undo(page), ['Undone: 1 script has its old bytes again.']);
    assert.ok((await privateFile(page, 'mods/units/deep/harvester.qcs')).equals(tree['units/deep/harvester.qcs']));
  });

  test('an undo whose file was changed again in between refuses that file and says so', async () => {
    await chooseShown(page, 'units/deep/');
    assert.equal((await giveRole(page, '--setbuilderid')).status,
      'Saved 2 scripts with the new role: written over the files where they are, each read back to check it.');
    const tree = modsTree();
    const changed = toolSave(tree['units/deep/harvester.qcs'], 'harvester.qcs', '--settankid');
    await putPrivateFile(page, 'mods/units/deep/harvester.qcs', changed);
    assert.deepEqual(await undo(page), ['1 script has its old bytes again; 1 could not be undone:',
      'units/deep/harvester.qcs was not undone: it changed after the page saved it, so it was left as it is.']);
    assert.ok((await privateFile(page, 'mods/units/deep/harvester.qcs')).equals(changed));
    assert.ok((await privateFile(page, 'mods/units/deep/advanced_tank.qcs')).equals(tree['units/deep/advanced_tank.qcs']));
  });

  test('one script saved alone is undone the same way', async () => {
    await page.click(row('units/tank.qcs'));
    await waitForDetails(page, 'units/tank.qcs');
    await page.selectOption('#role', '--setscoutid');
    await page.click('#save');
    await page.waitForFunction(() => /^Saved /.test(document.getElementById('save-status').textContent));
    const tank = modsTree()['units/tank.qcs'];
    assert.ok((await privateFile(page, 'mods/units/tank.qcs')).equals(toolSave(tank, 'tank.qcs', '--setscoutid')));
    assert.deepEqual(await undo(page), ['Undone: 1 script has its old bytes again.']);
    assert.ok((await privateFile(page, 'mods/units/tank.qcs')).equals(tank));
    await waitForDetails(page, 'units/tank.qcs');
    assert.notEqual(await page.$eval('#role', (picker) => picker.value), '--setscoutid');
  });
});
