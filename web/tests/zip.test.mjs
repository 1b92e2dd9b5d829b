// The copies saved from a folder without File System Access, as one zip:
// two scripts in different subfolders given new roles, the zip unpacked
// with unzip over a copy of the folder, give the tool's bytes at their
// paths, and every other file as it was.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import {
  join, launchBrowser, nextDownload, openInspector, readFileSync, temporaryFolder, textOf, toolSave, waitForDetails,
  withoutFileAccess, writeFileSync,
} from './support/inspector.mjs';
import { copyTree, modsTree, waitForList, writeTree } from './support/trees.mjs';

let browser;
let disk;
before(async () => {
  browser = await launchBrowser();
  disk = temporaryFolder();
  writeTree(join(disk.folder, 'mods'), modsTree());
});
after(async () => {
  await browser.close();
  disk.remove();
});

const kSaves = [['units/tank.qcs', '--setharvesterid'], ['units/deep/advanced_tank.qcs', '--setscoutid']];

test('two re-roled scripts in different subfolders, unpacked over a copy of the folder, are the tool\'s saves', async () => {
  const { context, page } = await openInspector(browser, undefined, { initScript: withoutFileAccess });
  try {
    await page.setInputFiles('#folder', join(disk.folder, 'mods'));
    await waitForList(page);
    const [first, second] = kSaves;
    await page.click(`#files .row:has-text("${first[0]}")`);
    await waitForDetails(page, first[0]);
    await page.selectOption('#role', first[1]);
    await nextDownload(page, () => page.click('#save'));
    // One copy is a download of its own; the zip is for more than one.
    assert.equal(await page.isVisible('#download-zip'), false);
    await page.click(`#files .row:has-text("${second[0]}")`);
    await waitForDetails(page, second[0]);
    await page.selectOption('#role', second[1]);
    await nextDownload(page, () => page.click('#save'));
    assert.equal(await textOf(page, '#download-zip'), 'Download the 2 saved copies as mods.zip');
    const zip = await nextDownload(page, () => page.click('#download-zip'));
    assert.equal(zip.name, 'mods.zip');

    const unpacked = join(disk.folder, 'unpacked');
    copyTree(join(disk.folder, 'mods'), unpacked);
    writeFileSync(join(disk.folder, 'mods.zip'), zip.bytes);
    execFileSync('unzip', ['-o', '-q', join(disk.folder, 'mods.zip'), '-d', unpacked]);
    const tree = modsTree();
    const saves = new Map(kSaves);
    for (const [path, bytes] of Object.entries(tree)) {
      const name = path.slice(path.lastIndexOf('/') + 1);
      const expected = saves.has(path) ? toolSave(bytes, name, saves.get(path)) : bytes;
      assert.ok(readFileSync(join(unpacked, path)).equals(expected), path);
    }
    const listed = execFileSync('unzip', ['-Z1', join(disk.folder, 'mods.zip')], { encoding: 'utf8' }).trim().split('\n');
    assert.deepEqual(listed.sort(), kSaves.map(([path]) => path).sort());
  } finally {
    await context.close();
  }
});
