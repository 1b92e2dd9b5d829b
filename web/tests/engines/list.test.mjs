// The list of several scripts by keyboard alone, in each engine: one tab
// stop whose rows the arrow keys, Home and End move through, Enter and Space
// open the row under the keys, and focus stays on the list. The scripts come
// through the file input, the one way every engine's automation gives, or a
// synthetic drop; a folder through the page's folder input where the page
// has one and the engine's automation can fill it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  chooseFiles, dropFiles, eachEngine, openPage, rowNames, servedWithMods, ui, waitForDetails, waitForFolder, waitForRows,
} from '../support/engines.mjs';
import { readFileSync } from '../support/inspector.mjs';

const { served, mods } = servedWithMods(before, after);

const focusedId = (tab) => tab.evaluate(() => document.activeElement.id);
// The name in the row under the keys.
const active = (tab) => tab.evaluate(({ list, rowName }) => {
  const id = document.querySelector(list).getAttribute('aria-activedescendant');
  return document.getElementById(id).querySelector(rowName).textContent;
}, ui);
const chosen = (tab) => tab.evaluate(({ row, rowName }) => Array.from(document.querySelectorAll(`${row}[aria-selected=true]`),
  (found) => found.querySelector(rowName).textContent), ui);

// Presses Tab until the element `id` has focus; fails after a handful.
async function tabTo(tab, id) {
  for (let presses = 0; presses < 12; ++presses) {
    await tab.press('Tab');
    if ((await focusedId(tab)) === id) return;
  }
  assert.fail(`Tab never reached #${id}`);
}

eachEngine(describe, before, after, (engine) => {
  test('several scripts: the list by keyboard', async () => {
    const tab = await openPage(engine(), served().url);
    try {
      await chooseFiles(tab, mods().paths, mods().names[0]);
      await waitForRows(tab, mods().names.length);
      const names = await rowNames(tab);
      assert.deepEqual([...names].sort(), [...mods().names].sort());
      assert.equal(await tab.evaluate(({ list }) => document.querySelectorAll(`${list} [tabindex], ${list} button, ${list} a`).length, ui), 0);

      await tabTo(tab, ui.list.slice(1));
      assert.equal(await active(tab), mods().names[0]);
      await tab.press('ArrowDown');
      assert.equal(await active(tab), names[names.indexOf(mods().names[0]) + 1]);
      await tab.press('Enter');
      await waitForDetails(tab, await active(tab));
      assert.equal(await focusedId(tab), ui.list.slice(1));
      assert.deepEqual(await chosen(tab), [await active(tab)]);

      await tab.press('End');
      assert.equal(await active(tab), names.at(-1));
      await tab.press('Space');
      await waitForDetails(tab, names.at(-1));
      await tab.press('Home', 'Enter');
      await waitForDetails(tab, names[0]);
      assert.deepEqual(await chosen(tab), [names[0]]);
      assert.equal(await focusedId(tab), ui.list.slice(1));
    } finally {
      await tab.close();
    }
  });

  test('several scripts dropped', async () => {
    const tab = await openPage(engine(), served().url);
    try {
      await dropFiles(tab, mods().names.map((name, index) => ({ name, bytes: readFileSync(mods().paths[index]) })));
      await waitForDetails(tab, mods().names[0]);
      await waitForRows(tab, mods().names.length);
      assert.deepEqual([...await rowNames(tab)].sort(), [...mods().names].sort());
    } finally {
      await tab.close();
    }
  });

  // The rows are the folder's scripts, by their paths in it.
  test('a folder through the folder input', async (t) => {
    const tab = await openPage(engine(), served().url, undefined, { withoutFileAccess: true });
    try {
      if (!(await tab.evaluate((selector) => document.querySelector(selector) !== null, ui.folderInput))) {
        t.skip('the page has no folder input');
        return;
      }
      if (!tab.setFolder) {
        t.skip(`${engine().name}'s automation cannot fill a folder input with a folder`);
        return;
      }
      await tab.setFolder(ui.folderInput, mods().folder);
      await waitForFolder(tab);
      const scripts = mods().names.filter((name) => name.endsWith('.qcs'));
      assert.deepEqual((await rowNames(tab)).map((path) => path.split('/').at(-1)).sort(), scripts.sort());
    } finally {
      await tab.close();
    }
  });
});
