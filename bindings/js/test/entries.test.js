// The package's other entries: the browser's, which has everything but the
// files, and the CommonJS one of `require`, which must load in a Node that
// cannot require an ES module (Node 18, or a later one with
// --no-experimental-require-module). Each re-roles a sample to the tool's
// own bytes. index.cjs is made when the package is packed (prepack.mjs), so
// its test runs in a packed copy. The tool and the samples come from
// QUORLC_TOOL and QUORLC_SAMPLES, else from the checkout's default build.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import * as inNode from 'quorlc';

const checkout = fileURLToPath(new URL('../../../', import.meta.url));
const tool = process.env.QUORLC_TOOL ?? join(checkout, 'build/default/quorlc-script');
const samples = process.env.QUORLC_SAMPLES ?? join(checkout, 'samples');
const work = mkdtempSync(join(tmpdir(), 'quorlc-js-entries-'));
after(() => rmSync(work, { recursive: true, force: true }));

const commonJs = fileURLToPath(new URL('../src/index.cjs', import.meta.url));
const noRequireEsm = '--no-experimental-require-module';

function toolSave(sample, option) {
  const copy = join(work, `tool-${sample}`);
  copyFileSync(join(samples, sample), copy);
  execFileSync(tool, [copy, option]);
  return readFileSync(copy);
}

test('the browser entry: the same scripts and errors, no files', async () => {
  const inBrowser = await import('../src/browser.js');
  const q = await inBrowser.loadQuorlc();
  assert.equal(q, await inBrowser.loadQuorlc());
  assert.equal(q.openFile, undefined);
  const s = q.open('tank.qcs', readFileSync(join(samples, 'tank.qcs')));
  assert.equal(s.saveFile, undefined);
  s.setRole('AI harvester');
  assert.deepEqual(Buffer.from(s.toBytes()), toolSave('tank.qcs', '--setaiharvesterid'));
  // One error class for every entry of the ES modules, so `instanceof` holds across them.
  assert.equal(inBrowser.QuorlcError, inNode.QuorlcError);
  assert.throws(() => s.setRole('AI pilot'), (error) =>
    error instanceof inNode.QuorlcError && error.status === 1 && error.code === 'QUORLC_UNKNOWN_ROLE');
  s.close();
  assert.equal((await inNode.loadQuorlc()).openFile instanceof Function, true);
});

test('require() of the CommonJS entry, without require(esm)', { skip: !existsSync(commonJs) && 'src/index.cjs is made by packing' }, () => {
  const saved = join(work, 'required.qcs');
  // Node 18 has no such flag: it never requires an ES module.
  const flags = process.allowedNodeEnvironmentFlags.has(noRequireEsm) ? [noRequireEsm] : [];
  const program = `
    const { loadQuorlc, QuorlcError } = require(${JSON.stringify(commonJs)});
    loadQuorlc().then(async (q) => {
      const s = await q.openFile(${JSON.stringify(join(samples, 'harvester.qcs'))});
      s.setRole('tank');
      await s.saveFile(${JSON.stringify(saved)});
      try {
        s.setRole('AI pilot');
      } catch (error) {
        console.log(error instanceof QuorlcError, error.status, error.code);
      }
      s.close();
      await q.openFile(${JSON.stringify(join(work, 'missing.qcs'))})
        .catch((error) => console.log(error instanceof QuorlcError, error.code, error.syscall));
    });`;
  const run = spawnSync(process.execPath, [...flags, '-e', program], { encoding: 'utf8' });
  assert.equal(run.stderr, '');
  assert.equal(run.stdout, 'true 1 QUORLC_UNKNOWN_ROLE\ntrue ENOENT open\n');
  assert.deepEqual(readFileSync(saved), toolSave('harvester.qcs', '--settankid'));
});
