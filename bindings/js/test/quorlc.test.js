// The package against the command-line tool: what it saves is byte for byte
// the tool's own save, what it reads agrees with the tool's --json, and
// failures are thrown as QuorlcError with the library's message and code. The tool and
// the samples come from QUORLC_TOOL and QUORLC_SAMPLES, else from the
// checkout's default build.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';

import { loadQuorlc, QuorlcError } from 'quorlc';

const checkout = fileURLToPath(new URL('../../../', import.meta.url));
const tool = process.env.QUORLC_TOOL ?? join(checkout, 'build/default/quorlc-script');
const samples = process.env.QUORLC_SAMPLES ?? join(checkout, 'samples');
const work = mkdtempSync(join(tmpdir(), 'quorlc-js-'));
after(() => rmSync(work, { recursive: true, force: true }));

const hex = (bytes) => Buffer.from(bytes).toString('hex');

function toolSave(sample, option) {
  const copy = join(work, `tool-${sample}`);
  copyFileSync(join(samples, sample), copy);
  execFileSync(tool, [copy, option]);
  return readFileSync(copy);
}

test('open, read the role, set another, save, reopen: the tool\'s bytes', async () => {
  const q = await loadQuorlc();
  const s = q.open('tank.qcs', readFileSync(join(samples, 'tank.qcs')));
  assert.equal(s.role, 'tank');
  s.setRole('AI harvester');
  const saved = s.toBytes();
  s.close();
  assert.deepEqual(Buffer.from(saved), toolSave('tank.qcs', '--setaiharvesterid'));

  const again = q.open('tank.qcs', saved);
  assert.equal(again.role, 'AI harvester');
  assert.equal(hex(again.id), 'eaeaeaea512151210000000000000104');
  assert.equal(again.idText, 'eaeaeaea-2151-2151-0000-000000000104');
  again.close();
});

test('every setting option and its role give the tool\'s bytes', async () => {
  const q = await loadQuorlc();
  const s = await q.openFile(join(samples, 'harvester.qcs'));
  for (const entry of q.knownIds.filter((known) => known.option)) {
    const expected = toolSave('harvester.qcs', entry.option);
    for (const name of [entry.role, entry.option]) {
      s.setRole(name);
      assert.deepEqual(Buffer.from(s.toBytes()), expected, name);
      assert.equal(s.role, entry.role);
    }
  }
  s.close();
});

test('the fields agree with the tool\'s --json, the report and the listing', async () => {
  const q = await loadQuorlc();
  for (const sample of ['tank.qcs', 'harvester.qcs', 'advanced_tank.qcs', 'ai_transporter.qcs']) {
    const path = join(samples, sample);
    const json = JSON.parse(execFileSync(tool, [path, '--json'], { encoding: 'utf8' }));
    const s = await q.openFile(path);
    assert.equal(s.path, json.path);
    assert.equal(s.loadState, json.load_state);
    assert.equal(s.loadFailure, json.warning);
    assert.equal(s.magicFlags, json.magic_flags);
    assert.equal(hex(s.name), json.name_hex);
    assert.deepEqual([s.type, s.typeName], [json.type, json.type_name]);
    assert.deepEqual([hex(s.id), s.idText, s.idHex, s.role], [json.hex_id, json.id, json.hex_id, json.role]);
    assert.equal(s.globalMemorySize, json.global_memory_size);
    assert.equal(hex(s.readOnlyMemory), json.read_only_memory_hex);
    assert.equal(s.code.length, json.code_size);
    assert.deepEqual(
      [s.states.length, s.commands.length, s.events.length, s.functionRefs.length],
      [json.state_count, json.command_count, json.event_count, json.function_ref_count],
    );
    assert.equal(s.report(), execFileSync(tool, [path], { encoding: 'utf8' }));
    assert.equal(s.listing(), execFileSync(tool, [path, '--listing'], { encoding: 'utf8' }));
    s.close();
  }
});

test('known identities and their roles', async () => {
  const q = await loadQuorlc();
  const known = q.knownIds;
  assert.equal(known.length, 30);
  assert.deepEqual(known.map((entry) => entry.option !== null), [...Array(25).fill(true), ...Array(5).fill(false)]);
  for (const entry of known) assert.equal(q.roleOfId(entry.id), entry.role);
  assert.equal(q.roleOfId(new Uint8Array(16)), 'unknown');
  assert.throws(() => q.roleOfId(new Uint8Array(3)), RangeError);
});

// The library's own causes, each with its fixture: `load` is the code of the
// fixture's load failure, null for a script that loads whole.
test('failures throw QuorlcError with the library\'s message and the code of its cause', async () => {
  const q = await loadQuorlc();
  const tank = readFileSync(join(samples, 'tank.qcs'));
  // The tank's 37-byte header, then a body stream of zeros, whose magic value is wrong.
  const damaged = Buffer.concat([tank.subarray(0, 37), deflateSync(Buffer.alloc(64))]);
  const cases = [
    { name: 'unknown role', bytes: tank, act: (s) => s.setRole('AI pilot'), status: 1, code: 'QUORLC_UNKNOWN_ROLE',
      message: /AI pilot/, load: null },
    { name: 'a role with a NUL in it', bytes: tank, act: (s) => s.setRole('tank\0'), status: 1, code: 'QUORLC_ARGUMENT',
      message: /^role contains a NUL character$/, load: null },
    { name: 'name too long', bytes: tank, act: (s) => s.setName(new Uint8Array(256)), status: 1,
      code: 'QUORLC_SCRIPT_NAME_TOO_LONG', message: /./, load: null },
    { name: 'no script', bytes: tank.subarray(0, 10), act: (s) => s.setRole('tank'), status: 3,
      code: 'QUORLC_NOT_A_SCRIPT', message: /no zlib stream/, load: 'QUORLC_NOT_A_SCRIPT' },
    { name: 'header only', bytes: tank.subarray(0, 40), act: (s) => s.setRole('tank'), status: 3,
      code: 'QUORLC_NO_BODY', message: /./, load: 'QUORLC_NO_BODY' },
    { name: 'save of a damaged body', bytes: damaged, act: (s) => s.toBytes(), status: 3,
      code: 'QUORLC_BODY_DAMAGED', message: /magic value/, load: 'QUORLC_BODY_DAMAGED' },
  ];
  for (const c of cases) {
    const s = q.open('case.qcs', c.bytes);
    assert.equal(s.loadFailureCode, c.load, c.name);
    assert.throws(() => c.act(s), (error) => {
      assert.ok(error instanceof QuorlcError, c.name);
      assert.equal(error.name, 'QuorlcError');
      assert.deepEqual([error.status, error.code], [c.status, c.code], c.name);
      assert.match(error.message, c.message, c.name);
      assert.ok(!error.message.includes('\n'), c.name);
      assert.deepEqual([error.path, error.syscall], [undefined, undefined], c.name);
      return true;
    });
    s.close();
  }
  const cut = q.open('cut.qcs', tank.subarray(0, 10));
  assert.equal(cut.loadState, 'not_loaded');
  assert.ok(cut.loadFailure);
  assert.deepEqual([cut.id, cut.idText, cut.role], [null, null, null]);
  cut.close();
  assert.throws(() => cut.role, /closed/);
});

test('a new identity and name survive the save', async () => {
  const q = await loadQuorlc();
  const s = q.open('tank.qcs', readFileSync(join(samples, 'tank.qcs')));
  const id = Uint8Array.from({ length: 16 }, (_, i) => i);
  s.setId(id);
  s.setName(new Uint8Array([0xff, 0x6e, 0x00]));
  const again = q.open('new.qcs', s.toBytes());
  assert.deepEqual([hex(again.id), hex(again.name), again.role], [hex(id), 'ff6e00', 'unknown']);
  s.close();
  again.close();
});

test('the version follows the library\'s', async () => {
  const q = await loadQuorlc();
  const manifest = JSON.parse(readFileSync(new URL('../package.json', import.meta.url), 'utf8'));
  assert.equal(manifest.version, q.version);
});
