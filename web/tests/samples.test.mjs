// The page against the command line on the bundled samples: the same report,
// identity texts and listing, and a download with the bytes the tool's save
// writes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  chooseFiles, join, launchBrowser, nextDownload, openInspector, readFileSync, runTool, sampleNames, samplesDir,
  textOf, toolSave,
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

test('the role picker offers every setting option of the usage text, with its identity', async () => {
  const usage = runTool(['--help'], samplesDir).stdout;
  const expected = [...usage.matchAll(/^ {2}(--set\S+) +set the identity (\S+) and save$/gm)]
    .map(([, option, id]) => ({ value: option, text: `${option}  (${id})` }));
  assert.equal(expected.length, 25);
  const { context, page } = await openInspector(browser);
  try {
    await chooseFiles(page, [join(samplesDir, 'tank.qcs')]);
    const offered = await page.$$eval('select#role option', (items) => items.map((item) => ({ value: item.value, text: item.textContent })));
    assert.deepEqual(offered, expected);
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
        assert.match(await textOf(page, '#save-status'), new RegExp(`^Saved ${sample} with ${option}`));
      } finally {
        await context.close();
      }
    });
  }
});

test('the listing is saved whole as a text file', async () => {
  const { context, page } = await openInspector(browser);
  try {
    await chooseFiles(page, [join(samplesDir, 'tank.qcs')]);
    const download = await nextDownload(page, () => page.click('#save-listing'));
    assert.equal(download.name, 'tank.qcs.listing.txt');
    assert.equal(download.bytes.toString('utf8'), runTool(['tank.qcs', '--listing'], samplesDir).stdout);
  } finally {
    await context.close();
  }
});
