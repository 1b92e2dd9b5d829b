// The zip of re-roled copies, unpacked with Info-ZIP's unzip as a modder's
// tools would; the browser test compares a real save with the tool's.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { memberPath, zipName, zipOf } from '../../page/zip.js';

test('every copy unpacks at its path, with its bytes', () => {
  const copies = [
    { path: 'mod one/unit_10.qcs', bytes: new Uint8Array([1, 2, 3]) },
    { path: 'mod two/deep/unit_9.qcs', bytes: new Uint8Array(70000).map((_, i) => i * 7) },
    { path: '2.qcs', bytes: new Uint8Array(0) },
  ];
  const folder = mkdtempSync(join(tmpdir(), 'quorlc-zip-'));
  try {
    writeFileSync(join(folder, 'copies.zip'), zipOf(copies, new Date(2026, 0, 2, 3, 4, 6)));
    execFileSync('unzip', ['-q', 'copies.zip', '-d', 'out'], { cwd: folder });
    for (const { path, bytes } of copies) assert.deepEqual(new Uint8Array(readFileSync(join(folder, 'out', path))), bytes);
    const listed = execFileSync('unzip', ['-Z1', 'copies.zip'], { cwd: folder, encoding: 'utf8' }).trim().split('\n');
    assert.deepEqual(listed.sort(), copies.map(({ path }) => path).sort());
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

test('a path that would leave the folder is refused', async (t) => {
  for (const [path, expected] of [
    ['a/b.qcs', 'a/b.qcs'], ['a\\b.qcs', 'a/b.qcs'], ['../b.qcs', null], ['/b.qcs', null], ['a//b.qcs', null],
    ['a/./b.qcs', null], ['', null],
  ]) {
    await t.test(JSON.stringify(path), () => {
      if (expected) assert.equal(memberPath(path), expected);
      else assert.throws(() => memberPath(path), /is not a path inside the folder/);
    });
  }
});

test('the zip is named after its folder', () => {
  assert.equal(zipName('mods'), 'mods.zip');
  assert.equal(zipName(''), 'scripts.zip');
});
