// The page against the command line on the bundled samples: the same report,
// identity texts and listing, and a download with the bytes the tool's save
// writes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  basename, benchFixture, chooseFiles, join, launchBrowser, nextDownload, openInspector, readFileSync, runTool,
  sampleNames, samplesDir, textOf, toolSave, waitForDetails, withoutFileAccess,
} from './support/inspector.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

describe('each sample shows what the command line prints', () => {
  for (const name of sampleNames) {
    test(name, async () => {
      const { context, page, errors } = await openInspector(browser);
      try {
        await chooseFiles(page, [join(samplesDir, name)]);
        assert.equal(await textOf(page, '#report'), runTool([name], samplesDir).stdout);
        assert.equal(await textOf(page, '#listing'), runTool([name, '--listing'], samplesDir).stdout);
        assert.equal(`${await textOf(page, '#id')}\n${await textOf(page, '#hexid')}\n`,
          runTool([name, '--id', '--hexid'], samplesDir).stdout);
        assert.equal(await textOf(page, '#warning'), '');
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

// Each option is named by its role, the script's own marked; the option
// itself is shown beside the picker, where a narrow screen has room for it.
test('the role picker offers every setting option of the usage text by its role', async () => {
  // The usage text names each setting option's role beside it.
  const usage = runTool(['--help'], samplesDir).stdout;
  const expected = [...usage.matchAll(/^ {2}(--set\S+id) +(\S.*)$/gm)].map(([, option, role]) => ({ option, role }));
  assert.equal(expected.length, 25);
  const { context, page } = await openInspector(browser);
  try {
    await chooseFiles(page, [join(samplesDir, 'tank.qcs')]);
    const offered = await page.$$eval('select#role option', (items) => items.map((item) => ({ value: item.value, text: item.textContent })));
    assert.deepEqual(offered.map(({ value }) => value), expected.map(({ option }) => option));
    const own = runTool(['tank.qcs', '--role'], samplesDir).stdout.trim();
    assert.deepEqual(offered.map(({ text }) => text), expected.map(({ role }) => (role === own ? `${role} (now)` : role)));
    await page.selectOption('select#role', '--setscoutid');
    assert.equal(await textOf(page, '#role-option'), 'On the command line: --setscoutid');
  } finally {
    await context.close();
  }
});

// The picker starts on the script's own role (or on none, for an identity no
// option gives) and Save waits for another: one click never gives a script
// the role it has, nor the first in the list.
test('the picker never saves the role the script already has', async () => {
  const cases = [
    ...sampleNames.map((name) => ({ path: join(samplesDir, name), own: true })),
    { path: benchFixture('fixtures', 'realistic'), own: false },
  ];
  const { context, page } = await openInspector(browser);
  try {
    let downloads = 0;
    page.on('download', () => ++downloads);
    await page.setInputFiles('#file', cases.map(({ path }) => path));
    for (const [row, { path, own }] of cases.entries()) {
      const name = basename(path);
      await page.click(`#files .row:nth-child(${row + 1})`);
      await waitForDetails(page, name);
      const start = await page.$eval('select#role', (picker) => ({ index: picker.selectedIndex, value: picker.value }));
      const role = await textOf(page, '#role-name');
      if (own) {
        assert.equal(await page.$eval('select#role', (picker) => picker.selectedOptions[0].textContent),
          `${role} (now)`, name);
        assert.equal(await textOf(page, '#role-option'), `On the command line: ${start.value}`, name);
      } else {
        assert.deepEqual({ start, role }, { start: { index: -1, value: '' }, role: 'unknown' }, name);
      }
      assert.equal(await page.isDisabled('button#save'), true, name);
      const other = start.value === '--settankid' ? '--setscoutid' : '--settankid';
      await page.selectOption('select#role', other);
      assert.equal(await page.isDisabled('button#save'), false, name);
      if (own) {
        await page.selectOption('select#role', start.value);
        assert.equal(await page.isDisabled('button#save'), true, name);
        await page.click('button#save', { force: true });
      }
    }
    await page.waitForTimeout(300);
    assert.equal(downloads, 0);
  } finally {
    await context.close();
  }
});

// One option per sample, the grouped identities and the special variants among them.
const saves = [
  { sample: 'tank.qcs', option: '--setaiharvesterid' },
  { sample: 'harvester.qcs', option: '--settankid' },
  { sample: 'ai_transporter.qcs', option: '--setcivillightsoffid' },
  { sample: 'advanced_tank.qcs', option: '--setscoutid' },
];

describe('the download holds the bytes the command line saves', () => {
  for (const { sample, option } of saves) {
    test(`${sample} ${option}`, async () => {
      const { context, page } = await openInspector(browser);
      try {
        await chooseFiles(page, [join(samplesDir, sample)]);
        await page.selectOption('select#role', option);
        const download = await nextDownload(page, () => page.click('button#save'));
        assert.equal(download.name, sample);
        assert.deepEqual(download.bytes, toolSave(readFileSync(join(samplesDir, sample)), sample, option));
        assert.match(await textOf(page, '#save-status'),
          new RegExp(`^Saved ${sample} with the role .+ \\(${option}\\)\\. .*move it into the game's folder, replacing the old ${sample}\\.$`));
      } finally {
        await context.close();
      }
    });
  }
});

// Without the browser's file access, as a download; with it, the browser's
// picker asks where (see in-place.test.mjs).
test('the listing is saved whole as a text file', async () => {
  const { context, page } = await openInspector(browser, undefined, { initScript: withoutFileAccess });
  try {
    await chooseFiles(page, [join(samplesDir, 'tank.qcs')]);
    const download = await nextDownload(page, () => page.click('#save-listing'));
    assert.equal(download.name, 'tank.qcs.listing.txt');
    assert.equal(download.bytes.toString('utf8'), runTool(['tank.qcs', '--listing'], samplesDir).stdout);
  } finally {
    await context.close();
  }
});
