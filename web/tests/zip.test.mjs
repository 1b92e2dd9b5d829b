// The copies saved from a folder without File System Access, as one zip:
// two scripts in different subfolders given new roles, the zip unpacked
// with unzip over a copy of the folder, give the tool's bytes at their
// paths, and every other file as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { test } from 'node:test';
import {
  join, nextDownload, openInspector, readFileSync, textOf, toolSave, withoutFileAccess, writeFileSync,
} from './support/inspector.mjs';
import { copyTree, modsTree, rowOf, saveCopy, sharedBrowser, waitForList } from './support/trees.mjs';

const shared = sharedBrowser({ disk: true });

const kSaves = [['units/tank.qcs', '--setharvesterid'], ['units/deep/advanced_tank.qcs', '--setscoutid']];

// Unpacks the zip over a copy of the folder and checks every file: the saves
// the tool's bytes, each other file as it was, and nothing else in the zip.
function checkUnpacked(folder, zip, saves) {
  const unpacked = join(folder, 'unpacked');
  rmSync(unpacked, { recursive: true, force: true });
  copyTree(join(folder, 'mods'), unpacked);
  writeFileSync(join(folder, 'mods.zip'), zip);
  execFileSync('unzip', ['-o', '-q', join(folder, 'mods.zip'), '-d', unpacked]);
  for (const [path, bytes] of Object.entries(modsTree())) {
    const name = path.slice(path.lastIndexOf('/') + 1);
    const expected = saves.has(path) ? toolSave(bytes, name, saves.get(path)) : bytes;
    assert.ok(readFileSync(join(unpacked, path)).equals(expected), path);
  }
  const listed = execFileSync('unzip', ['-Z1', join(folder, 'mods.zip')], { encoding: 'utf8' }).trim().split('\n');
  assert.deepEqual(listed.sort(), [...saves.keys()].sort());
}

test('two re-roled scripts in different subfolders, unpacked over a copy of the folder, are the tool\'s saves', async () => {
  const { context, page } = await openInspector(shared.browser, undefined, { initScript: withoutFileAccess });
  const { folder } = shared.disk;
  try {
    await page.setInputFiles('#folder', join(folder, 'mods'));
    await waitForList(page);
    const [first, second] = kSaves;
    await saveCopy(page, ...first);
    // One copy is a download of its own; the zip is for more than one.
    assert.equal(await page.isVisible('#download-zip'), false);
    await saveCopy(page, ...second);
    assert.equal(await textOf(page, '#download-zip'), 'Download the 2 saved copies as mods.zip');
    const zip = await nextDownload(page, () => page.click('#download-zip'));
    assert.equal(zip.name, 'mods.zip');

    checkUnpacked(folder, zip.bytes, new Map(kSaves));
  } finally {
    await context.close();
  }
});

test('several chosen rows given a role in one step go into the zip, with no download each', async () => {
  const { context, page } = await openInspector(shared.browser, undefined, { initScript: withoutFileAccess });
  const downloads = [];
  page.on('download', (download) => downloads.push(download.suggestedFilename()));
  try {
    await page.setInputFiles('#folder', join(shared.disk.folder, 'mods'));
    await waitForList(page);
    await page.click(rowOf('units/deep/harvester.qcs'), { modifiers: ['ControlOrMeta'] });
    await page.click(rowOf('air/transporter.qcs'), { modifiers: ['ControlOrMeta'] });
    await page.selectOption('#several-role', '--setbuilderid');
    await page.click('#give-role');
    await page.waitForFunction(() => /^Saved /.test(document.getElementById('several-status').textContent));
    assert.equal(await textOf(page, '#several-status'),
      'Saved 2 scripts with the new role: the page keeps the new copies: download them together as a zip.');
    assert.deepEqual(downloads, []);
    const zip = await nextDownload(page, () => page.click('#download-zip'));
    checkUnpacked(shared.disk.folder, zip.bytes,
      new Map([['units/deep/harvester.qcs', '--setbuilderid'], ['air/transporter.qcs', '--setbuilderid']]));
    // Undo takes the copies back out of the zip.
    await page.click('#undo');
    await page.waitForFunction(() => /again/.test(document.getElementById('undo-status').textContent));
    assert.equal(await textOf(page, '#undo-status p'), 'Undone: 2 scripts have their old bytes again.');
    assert.equal(await page.isVisible('#download-zip'), false);
  } finally {
    await context.close();
  }
});
