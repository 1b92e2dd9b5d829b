// One script through the file input, in each engine: the tool's report, the
// picker of every role with the script's own marked, and Save as a download
// holding the bytes the tool's save writes. The page loads without a console
// error wherever the engine's automation tells them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  chooseFiles, eachEngine, openPage, pickRole, servePage, textOf, ui, waitFor,
} from '../support/engines.mjs';
import { join, readFileSync, runTool, samplesDir, toolSave } from '../support/inspector.mjs';

let served;
before(async () => {
  served = await servePage();
});
after(() => served.close());

const sample = 'tank.qcs';
const option = '--setaiharvesterid';

eachEngine(describe, before, after, (engine) => {
  test('loads without a console error', async (t) => {
    if (!engine().can.consoleLog) {
      t.skip('WebKitWebDriver tells nothing of the console');
      return;
    }
    const tab = await openPage(engine(), served.url);
    try {
      assert.deepEqual(tab.consoleErrors, []);
    } finally {
      await tab.close();
    }
  });

  test('one script: its report, the picker and Save as a download of the tool\'s bytes', async () => {
    const tab = await openPage(engine(), served.url);
    try {
      await chooseFiles(tab, [join(samplesDir, sample)], sample);
      assert.equal(await textOf(tab, ui.report), runTool([sample], samplesDir).stdout);
      assert.equal(await textOf(tab, ui.warning), '');
      const usage = runTool(['--help'], samplesDir).stdout;
      const own = runTool([sample, '--role'], samplesDir).stdout.trim();
      const expected = [...usage.matchAll(/^ {2}(--set\S+id) +(\S.*)$/gm)]
        .map(([, value, role]) => ({ value, text: role === own ? `${role} (now)` : role }));
      const offered = await tab.evaluate((selector) => Array.from(document.querySelector(selector).options,
        ({ value, textContent }) => ({ value, text: textContent })), ui.role);
      assert.deepEqual(offered, expected);

      await pickRole(tab, option);
      await waitFor(tab, (selector) => !document.querySelector(selector).disabled, [ui.save]);
      const download = await tab.download(() => tab.click(ui.save));
      assert.equal(download.name, sample);
      assert.deepEqual(download.bytes, toolSave(readFileSync(join(samplesDir, sample)), sample, option));
      await waitFor(tab, (selector) => document.querySelector(selector).textContent.startsWith('Saved '), [ui.saveStatus]);
      assert.match(await textOf(tab, ui.saveStatus), new RegExp(`^Saved ${sample} with the role .+ \\(${option}\\)\\.`));
    } finally {
      await tab.close();
    }
  });
});
