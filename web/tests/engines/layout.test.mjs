// The page for everyone, in each engine: axe-core finds no violation, of any
// impact, with scripts open (a folder where the engine can) and one chosen,
// wide and narrow; nothing scrolls sideways at 320 px. When
// QUORLC_SCREENSHOTS names a folder, each engine's picture at 1280 px is
// taken there from the checked page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  chooseFiles, clickRow, eachEngine, longName, openPage, pickRole, servedWithMods, ui, waitForDetails, waitForFolder, waitForRows,
} from '../support/engines.mjs';
import { join, readFileSync } from '../support/inspector.mjs';

const axeSource = readFileSync(new URL('../../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');

const { served, mods } = servedWithMods(before, after);

// axe's violations of the page as it is, one line each.
async function violations(tab) {
  await tab.evaluate(`() => { if (!window.axe) { ${axeSource}\n} }`);
  return tab.evaluate(async () => (await window.axe.run(document)).violations
    .map(({ id, impact, nodes }) => `${id} (${impact}): ${nodes.map((node) => node.target.join(' ')).join(', ')}`));
}

const sidewaysScroll = (tab) => tab.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
const viewportWidth = (tab) => tab.evaluate(() => innerWidth);

// The scripts open, as a folder where the page and the engine's automation
// can, else as several files; the one with the longest name chosen and the
// longest role picked.
async function openMods(tab) {
  if (tab.setFolder && await tab.evaluate((selector) => document.querySelector(selector) !== null, ui.folderInput)) {
    await tab.setFolder(ui.folderInput, mods().folder);
    await waitForFolder(tab);
  } else {
    await chooseFiles(tab, mods().paths, mods().names[0]);
    await waitForRows(tab, mods().names.length);
  }
  await clickRow(tab, longName);
  await waitForDetails(tab, longName);
  await pickRole(tab, '--setadvancedtankholdfireid');
}

eachEngine(describe, before, after, (engine, name) => {
  for (const viewport of [{ width: 1280, height: 800 }, { width: 320, height: 640 }]) {
    test(`at ${viewport.width} px: axe finds nothing and nothing scrolls sideways`, async (t) => {
      const tab = await openPage(engine(), served().url, viewport, { withoutFileAccess: true });
      try {
        const width = await viewportWidth(tab);
        if (width !== viewport.width) {
          t.skip(`the engine's window is at least ${width} px wide`);
          return;
        }
        const found = { empty: await violations(tab) };
        await openMods(tab);
        found['scripts open, one chosen'] = await violations(tab);
        assert.deepEqual(found, { empty: [], 'scripts open, one chosen': [] });
        assert.equal(await sidewaysScroll(tab), 0);
        if (process.env.QUORLC_SCREENSHOTS && viewport.width === 1280) {
          await tab.evaluate(() => window.scrollTo(0, 0));
          await tab.screenshot(join(process.env.QUORLC_SCREENSHOTS, `inspector-${name}-1280.png`));
        }
      } finally {
        await tab.close();
      }
    });
  }
});
