// What a screen reader hears and finds: one announcement per load, with the
// file's name, its role and what went wrong if anything did; the save status
// in the accessibility tree before any save; a failure line only for what
// the modder asked. When QUORLC_A11Y_DUMPS names a folder, the trees after a
// load and after a save are written there as text.
import assert from 'node:assert/strict';
import { writeFileSync as writeFile, rmSync } from 'node:fs';
import { after, before, test } from 'node:test';
import {
  basename, benchFixture, chooseFiles, join, launchBrowser, nextDownload, openInspector, readFileSync, runTool, samplesDir, temporaryFolder,
  textOf, waitForDetails,
} from './support/inspector.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// Records every text that a live region of the page takes, in order.
function listen(page) {
  return page.evaluate(() => {
    window.heard = [];
    const regions = document.querySelectorAll('[role=status], [role=alert], [aria-live]');
    for (const region of regions) {
      new MutationObserver(() => {
        if (region.textContent) window.heard.push(region.textContent);
      }).observe(region, { childList: true, characterData: true, subtree: true });
    }
  });
}

async function heard(page) {
  // Mutation records arrive after the change that made them.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 50)));
  return page.evaluate(() => window.heard.splice(0));
}

// The accessibility tree as Chromium gives it to screen readers, one line
// per node that is not ignored (the text boxes inside a text left out): its
// role and name, indented by depth.
async function treeText(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const lines = [];
  const walk = (node, depth) => {
    const shown = !node.ignored && node.role?.value !== 'InlineTextBox';
    if (shown) {
      const name = node.name && node.name.value ? ` "${node.name.value}"` : '';
      lines.push(`${'  '.repeat(depth)}${node.role ? node.role.value : '?'}${name}`);
    }
    for (const child of node.childIds || []) {
      if (byId.has(child)) walk(byId.get(child), depth + (shown ? 1 : 0));
    }
  };
  walk(nodes[0], 0);
  return lines.join('\n');
}

// The role and name of the element matched by `selector` in that tree.
async function treeNode(page, selector) {
  const session = await page.context().newCDPSession(page);
  const { root } = await session.send('DOM.getDocument');
  const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector });
  const { nodes } = await session.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
  await session.detach();
  const [node] = nodes;
  return { role: node.role && node.role.value, ignored: node.ignored, name: node.name ? node.name.value : '' };
}

function dump(name, text) {
  if (process.env.QUORLC_A11Y_DUMPS) writeFile(join(process.env.QUORLC_A11Y_DUMPS, name), `${text}\n`);
}

const role = (name) => runTool([name, '--role'], samplesDir).stdout.trim();

test('a load, a save and a failed save are each announced once, without amounts', async () => {
  const { context, page } = await openInspector(browser);
  const files = temporaryFolder();
  try {
    await listen(page);
    const copy = join(files.folder, 'harvester.qcs');
    writeFile(copy, readFileSync(join(samplesDir, 'harvester.qcs')));
    await chooseFiles(page, [copy]);
    assert.deepEqual(await heard(page), [`harvester.qcs: role ${role('harvester.qcs')}.`]);
    assert.equal(await page.$eval('select#role', (picker) => picker.selectedOptions[0].textContent),
      `${role('harvester.qcs')} (now)`);
    // There before anything is saved, for a screen reader to find.
    assert.deepEqual(await treeNode(page, '#save-status'), { role: 'status', ignored: false, name: '' });
    dump('tree-after-load.txt', await treeText(page));

    await page.selectOption('select#role', '--setaiharvesterid');
    await nextDownload(page, () => page.click('button#save'));
    await page.waitForFunction(() => document.getElementById('save-status').textContent.startsWith('Saved'));
    const saved = await heard(page);
    assert.equal(saved.length, 2, saved.join('\n'));
    assert.match(saved[0], /^Saving harvester\.qcs with the role AI harvester \(--setaiharvesterid\) …$/);
    assert.match(saved[1], /^Saved harvester\.qcs with the role AI harvester \(--setaiharvesterid\)\. /);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'role');
    dump('tree-after-save.txt', await treeText(page));

    // Chosen again, then replaced on disk, as a modder who moved a download
    // over it would: the browser can no longer read what was chosen.
    const other = join(files.folder, 'scout.qcs');
    writeFile(other, readFileSync(join(samplesDir, 'harvester.qcs')));
    await chooseFiles(page, [other]);
    assert.equal((await heard(page)).length, 1);
    await page.selectOption('select#role', '--settankid');
    rmSync(other);
    writeFile(other, readFileSync(join(samplesDir, 'tank.qcs')));
    await page.click('button#save');
    await page.waitForFunction(() => !document.getElementById('save-status').textContent.startsWith('Saving'));
    const failed = await heard(page);
    assert.equal(failed.at(-1), 'scout.qcs was not saved. Choose the file again: it was moved or replaced.');
    assert.equal(failed.filter((text) => /permission|error/i.test(text)).length, 0, failed.join('\n'));
  } finally {
    await context.close();
    files.remove();
  }
});

test('a damaged file is announced by its sentence, with no failure line', async () => {
  const { context, page } = await openInspector(browser);
  const files = temporaryFolder();
  try {
    await listen(page);
    const tank = readFileSync(join(samplesDir, 'tank.qcs'));
    writeFile(join(files.folder, 'damaged.qcs'), tank.subarray(0, tank.length - 40));
    await chooseFiles(page, [join(files.folder, 'damaged.qcs')]);
    assert.deepEqual(await heard(page), ['damaged.qcs: No body was found after the script\'s header: the file is damaged'
      + ' or cut short. Only its header could be read.']);
    assert.equal(await textOf(page, '#save-status'), '');
    assert.doesNotMatch(await treeText(page), /identity not changed|error:/);
  } finally {
    await context.close();
    files.remove();
  }
});

test('a large file\'s progress stays on the screen, out of the live regions', { timeout: 120000 }, async () => {
  const { context, page } = await openInspector(browser);
  try {
    await listen(page);
    const path = benchFixture('fixtures', 'junk-16m');
    await page.setInputFiles('#file', path);
    await waitForDetails(page, basename(path));
    const said = await heard(page);
    assert.equal(said.length, 1, said.join('\n'));
    assert.doesNotMatch(said[0], /bytes|MiB|lines|Reading|Decoding/);
  } finally {
    await context.close();
  }
});
