// The package's own files, in Node: saveFile replaces a file as the tool's
// save does, refuses what the tool refuses with its message, and leaves
// nothing behind; openFile of a file that cannot be read gives a script that
// did not load, with the reason; a text with a NUL in it never reaches the
// library. The tool and the samples come from QUORLC_TOOL and QUORLC_SAMPLES,
// else from the checkout's default build.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  chmodSync, copyFileSync, linkSync, lstatSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
  symlinkSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { loadQuorlc, QuorlcError } from 'quorlc';

const checkout = fileURLToPath(new URL('../../../', import.meta.url));
const tool = process.env.QUORLC_TOOL ?? join(checkout, 'build/default/quorlc-script');
const samples = process.env.QUORLC_SAMPLES ?? join(checkout, 'samples');
const work = mkdtempSync(join(tmpdir(), 'quorlc-js-files-'));
after(() => rmSync(work, { recursive: true, force: true }));

const tank = readFileSync(join(samples, 'tank.qcs'));
let folders = 0;

// A new folder holding a copy of tank.qcs.
function folderWithTank() {
  const folder = join(work, `case-${++folders}`);
  mkdirSync(folder);
  copyFileSync(join(samples, 'tank.qcs'), join(folder, 'tank.qcs'));
  return folder;
}

// The tank as an AI harvester, the change the tool's --setaiharvesterid makes.
async function harvesterScript() {
  const q = await loadQuorlc();
  const s = q.open('tank.qcs', tank);
  s.setRole('AI harvester');
  return s;
}

function rejection(status, message) {
  return (error) => {
    assert.ok(error instanceof QuorlcError, String(error));
    assert.equal(error.status, status);
    assert.equal(error.message, message);
    return true;
  };
}

// What a file looks like after a save: its bytes and, for the links, where they lead.
function describe(folder) {
  return readdirSync(folder).sort().map((name) => {
    const path = join(folder, name);
    const link = lstatSync(path).isSymbolicLink();
    const status = statSync(path);
    const bytes = status.isDirectory() ? readdirSync(path) : readFileSync(path).toString('hex');
    return { name, link, mode: status.mode & 0o777, bytes };
  });
}

test('saveFile replaces the file, keeps its permissions and leaves nothing else', async () => {
  const folder = folderWithTank();
  const file = join(folder, 'tank.qcs');
  chmodSync(file, 0o640);
  const s = await harvesterScript();
  await s.saveFile(file);
  assert.deepEqual(readdirSync(folder), ['tank.qcs']);
  assert.deepEqual(readFileSync(file), Buffer.from(s.toBytes()));
  assert.equal(statSync(file).mode & 0o777, 0o640);
  await s.saveFile(join(folder, 'new.qcs'));
  assert.deepEqual(readdirSync(folder).sort(), ['new.qcs', 'tank.qcs']);
  s.close();
});

test('a hard link and a symbolic link come out of saveFile as out of the tool\'s save', async () => {
  // The tool's save and the package's, each in a folder of its own made alike.
  const make = () => {
    const folder = folderWithTank();
    linkSync(join(folder, 'tank.qcs'), join(folder, 'other name.qcs'));
    copyFileSync(join(samples, 'harvester.qcs'), join(folder, 'harvester.qcs'));
    symlinkSync('harvester.qcs', join(folder, 'link.qcs'));
    return folder;
  };
  const byTool = make();
  for (const name of ['tank.qcs', 'link.qcs'])
    assert.equal(spawnSync(tool, [join(byTool, name), '--setaiharvesterid']).status, 0);
  const mine = make();
  const q = await loadQuorlc();
  for (const name of ['tank.qcs', 'link.qcs']) {
    const s = await q.openFile(join(mine, name));
    s.setRole('AI harvester');
    await s.saveFile(join(mine, name));
    s.close();
  }
  assert.deepEqual(describe(mine), describe(byTool));
  assert.deepEqual(readFileSync(join(mine, 'other name.qcs')), tank);
});

test('what the tool refuses to save over, saveFile refuses with its message and changes nothing', async () => {
  const s = await harvesterScript();
  const cases = [
    { name: 'a read-only file', make: (file) => chmodSync(file, 0o444), reason: 'file is read-only', byTool: true },
    { name: 'a folder', make: (file) => mkdirSync(file), reason: 'is a directory' },
    { name: 'a missing folder', make: () => {}, target: (file) => join(file, 'x.qcs'), reason: 'No such file or directory' },
  ];
  for (const c of cases) {
    const folder = join(work, `case-${++folders}`);
    mkdirSync(folder);
    const file = join(folder, 'tank\nline.qcs');
    if (c.name !== 'a folder') copyFileSync(join(samples, 'tank.qcs'), file);
    c.make(file);
    const target = c.target ? c.target(join(folder, 'missing')) : file;
    const before = describe(folder);
    const message = `${target.replace('\n', '\\n')}: cannot save: ${c.reason}`;
    await assert.rejects(s.saveFile(target), rejection(4, message), c.name);
    assert.deepEqual(describe(folder), before, c.name);
    if (c.byTool) {
      const run = spawnSync(tool, [file, '--setaiharvesterid'], { encoding: 'utf8' });
      assert.ok(run.stderr.includes(`error: ${file}: cannot save: ${c.reason}\n`), run.stderr);
    }
  }
  s.close();
});

test('a text with a NUL in it is refused before the library sees it, and nothing is written', async () => {
  const q = await loadQuorlc();
  const folder = folderWithTank();
  const file = join(folder, 'tank.qcs');
  const s = await q.openFile(file);
  const cases = [
    { name: 'a saved path', act: () => s.saveFile(`${file}\0.bak`), argument: 'path' },
    { name: 'an opened path', act: () => q.openFile(`${file}\0junk`), argument: 'path' },
    { name: 'a recorded path', act: () => q.open(`${file}\0junk`, tank), argument: 'path' },
    { name: 'a role', act: () => s.setRole('harvester\0junk'), argument: 'role' },
  ];
  for (const c of cases) {
    await assert.rejects(async () => c.act(), rejection(1, `${c.argument} contains a NUL character`), c.name);
    assert.equal(s.role, 'tank', c.name);
  }
  s.setName('a\0name');
  assert.deepEqual([...s.name], [...Buffer.from('a\0name')]);
  s.close();
  assert.deepEqual(readdirSync(folder), ['tank.qcs']);
  assert.deepEqual(readFileSync(file), tank);
});

test('a file that cannot be read opens as a script that did not load, and a change gives the reason', async () => {
  const q = await loadQuorlc();
  const folder = join(work, `case-${++folders}`);
  mkdirSync(join(folder, 'a folder.qcs'), { recursive: true });
  const cases = [
    { name: 'a missing file', path: join(folder, 'missing.qcs'), reason: 'no such file' },
    { name: 'a folder', path: join(folder, 'a folder.qcs'), reason: 'is a folder' },
    { name: 'a cut file', path: 'cut.qcs', bytes: tank.subarray(0, 10), reason: 'no zlib stream at the start of the file' },
  ];
  for (const c of cases) {
    const s = c.bytes ? q.open(c.path, c.bytes) : await q.openFile(c.path);
    assert.deepEqual([s.path, s.loadState, s.loadFailure, s.role], [c.path, 'not_loaded', c.reason, null], c.name);
    const refused = `${c.path}: not a complete compiled script; `;
    assert.throws(() => s.setRole('tank'), rejection(3, `${refused}identity not changed: ${c.reason}`), c.name);
    assert.throws(() => s.setName('x'), rejection(3, `${refused}name not changed: ${c.reason}`), c.name);
    const unsaved = `${c.path}: not a complete compiled script (${c.reason}); not saved unless asked to write what was read`;
    await assert.rejects(s.saveFile(join(folder, 'saved.qcs')), rejection(3, unsaved), c.name);
    s.close();
  }
  assert.deepEqual(readdirSync(folder), ['a folder.qcs']);
});
