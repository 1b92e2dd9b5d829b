// The package's own files, in Node: saveFile replaces a file as the tool's
// save does and leaves nothing behind; a file that cannot be opened or saved
// throws as Node's own file errors do, with the tool's sentence, and changes
// nothing; a file that is no script opens for inspection; a text with a NUL
// in it never reaches the library. The tool and the samples come from
// QUORLC_TOOL and QUORLC_SAMPLES, else from the checkout's default build.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import {
  chmodSync, copyFileSync, linkSync, lstatSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync,
  symlinkSync, writeFileSync,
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

// A line break as the library shows it in a message.
const oneLine = (path) => path.replaceAll('\n', '\\n');

// A copy of tank.qcs at `at('tank\nline.qcs')`, for the table of file errors.
function copyTank(at) {
  copyFileSync(join(samples, 'tank.qcs'), at('tank\nline.qcs'));
}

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

// Checks a thrown QuorlcError against `expected`: status, code, message and,
// for a file's error only, path and syscall. `name` says which case failed.
function rejection(expected, name) {
  return (error) => {
    assert.ok(error instanceof QuorlcError, `${name}: ${error}`);
    const { status, code, message, path, syscall } = error;
    assert.deepEqual({ status, code, message, path, syscall }, { path: undefined, syscall: undefined, ...expected }, name);
    return true;
  };
}

const asRoot = process.getuid?.() === 0;

// What a file looks like after a save: its bytes (null where they may not
// be read) and, for the links, where they lead.
function describe(folder) {
  return readdirSync(folder).sort().map((name) => {
    const path = join(folder, name);
    const link = lstatSync(path).isSymbolicLink();
    const status = statSync(path);
    const readable = (status.mode & 0o444) !== 0 || asRoot;
    const bytes = status.isDirectory() ? readdirSync(path) : readable && readFileSync(path).toString('hex');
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

// One table of the errors of a file, each row in a folder of its own whose
// file has a line break in its name (escaped in the message, as given in
// `path` and in the tool's line). `make` prepares the folder; `open` or `save` names the file acted
// on; `tool` is the line the tool prints for the same file. The permission
// rows skip as root, who may read and write without permission.
test('a file that cannot be opened or saved throws as Node\'s own file errors, with the tool\'s sentence', async () => {
  const q = await loadQuorlc();
  const s = await harvesterScript();
  const rows = [
    { name: 'a missing file', open: 'missing.qcs', code: 'ENOENT', reason: 'no such file', tool: 'warning' },
    { name: 'a folder', make: (at) => mkdirSync(at('tank\nline.qcs')), open: 'tank\nline.qcs', code: 'EISDIR',
      reason: 'is a folder', tool: 'warning' },
    { name: 'a file where a folder should be', make: copyTank, open: 'tank\nline.qcs/x.qcs', code: 'ENOENT',
      reason: 'no such file', tool: 'warning' },
    { name: 'no permission to read', make: (at) => { copyTank(at); chmodSync(at('tank\nline.qcs'), 0o000); },
      open: 'tank\nline.qcs', code: 'EACCES', reason: 'cannot be read: permission denied', tool: 'warning', skip: asRoot },
    { name: 'a read-only file', make: (at) => { copyTank(at); chmodSync(at('tank\nline.qcs'), 0o444); },
      save: 'tank\nline.qcs', code: 'EACCES', reason: 'file is read-only', tool: 'error' },
    { name: 'a save onto a folder', make: (at) => mkdirSync(at('tank\nline.qcs')), save: 'tank\nline.qcs',
      code: 'EISDIR', reason: 'is a folder' },
    { name: 'a save into a missing folder', save: 'missing/tank\nline.qcs', code: 'ENOENT', reason: 'no such file' },
    { name: 'a save into a read-only folder', make: (at) => { copyTank(at); chmodSync(at(''), 0o555); },
      save: 'tank\nline.qcs', code: 'EACCES', reason: 'permission denied', tool: 'error', skip: asRoot },
  ];
  for (const row of rows) {
    if (row.skip) continue;
    const folder = join(work, `case-${++folders}`);
    mkdirSync(folder);
    const at = (name) => join(folder, name);
    row.make?.(at);
    const path = at(row.open ?? row.save);
    const before = describe(folder);
    const sentence = (shown) => (row.open ? `${shown}: ${row.reason}` : `${shown}: cannot save: ${row.reason}`);
    const expected = { status: row.open ? 3 : 4, code: row.code, message: sentence(oneLine(path)), path, syscall: 'open' };
    await assert.rejects(row.open ? q.openFile(path) : s.saveFile(path), rejection(expected, row.name));
    assert.deepEqual(describe(folder), before, row.name);
    // The tool's line shows the path as it is.
    if (row.tool) {
      const run = spawnSync(tool, [path, '--setaiharvesterid'], { encoding: 'utf8' });
      assert.ok(run.stderr.startsWith(`${row.tool}: ${sentence(path)}\n`), `${row.name}: ${run.stderr}`);
    }
    chmodSync(folder, 0o755);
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
    const expected = { status: 1, code: 'QUORLC_ARGUMENT', message: `${c.argument} contains a NUL character` };
    await assert.rejects(async () => c.act(), rejection(expected, c.name));
    assert.equal(s.role, 'tank', c.name);
  }
  s.setName('a\0name');
  assert.deepEqual([...s.name], [...Buffer.from('a\0name')]);
  s.close();
  assert.deepEqual(readdirSync(folder), ['tank.qcs']);
  assert.deepEqual(readFileSync(file), tank);
});

test('a file that is no script opens for inspection, and a change or a save gives the reason and its code', async () => {
  const q = await loadQuorlc();
  const folder = join(work, `case-${++folders}`);
  mkdirSync(folder);
  const path = join(folder, 'cut.qcs');
  writeFileSync(path, tank.subarray(0, 10));
  const reason = 'no zlib stream at the start of the file';
  const s = await q.openFile(path);
  assert.deepEqual(
    [s.path, s.loadState, s.loadFailure, s.loadFailureCode, s.role],
    [path, 'not_loaded', reason, 'QUORLC_NOT_A_SCRIPT', null],
  );
  const refused = (message) => rejection({ status: 3, code: 'QUORLC_NOT_A_SCRIPT', message }, message);
  const notChanged = `${path}: not a complete compiled script; `;
  assert.throws(() => s.setRole('tank'), refused(`${notChanged}identity not changed: ${reason}`));
  assert.throws(() => s.setName('x'), refused(`${notChanged}name not changed: ${reason}`));
  const unsaved = `${path}: not a complete compiled script (${reason}); not saved unless asked to write what was read`;
  await assert.rejects(s.saveFile(join(folder, 'saved.qcs')), refused(unsaved));
  s.close();
  assert.deepEqual(readdirSync(folder), ['cut.qcs']);
});
