// Files that do not load whole: the page shows the tool's warning line and its
// report, announces the plain sentence, refuses to save and offers nothing
// for download. Files built to hurt
// end with their reason, and the tab goes on working afterwards.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { deflateSync, inflateSync } from 'node:zlib';
import { dirname } from 'node:path';
import {
  basename, benchFixture, chooseFiles, join, launchBrowser, openInspector, readFileSync, runTool, samplesDir, temporaryFolder,
  textOf, writeFileSync,
} from './support/inspector.mjs';

let browser;
let files;
const tank = readFileSync(join(samplesDir, 'tank.qcs'));

before(async () => {
  browser = await launchBrowser();
  files = temporaryFolder();
});
after(async () => {
  await browser.close();
  files.remove();
});

// The sample's two streams, to build damaged files from.
const header = inflateSync(tank, { info: true });
const headerStream = tank.subarray(0, header.engine.bytesWritten);
const headerContent = header.buffer;
const bodyContent = inflateSync(tank.subarray(headerStream.length));

// Each with the plain sentence a modder reads first.
const notAScript = 'This is not a compiled QuorlC script.';
// The library finds no body after the header, whether the file was cut short
// or its body damaged at full length.
const noBody = 'No body was found after the script\'s header: the file is damaged or cut short. Only its header'
  + ' could be read.';
const damagedBody = 'The script\'s body is damaged or of another version: only its header could be read.';
const damaged = [
  { name: 'empty.qcs', bytes: Buffer.alloc(0), sentence: notAScript },
  { name: 'notes.txt', bytes: Buffer.from('Patrol route: waypoints 1 to 4, then back.\n'), sentence: notAScript },
  { name: 'header-cut.qcs', bytes: deflateSync(headerContent.subarray(0, headerContent.length - 8)), sentence: notAScript },
  { name: 'cut-short.qcs', bytes: tank.subarray(0, tank.length - 40), sentence: noBody },
  {
    name: 'garbage-body.qcs',
    bytes: Buffer.concat([headerStream, Buffer.alloc(tank.length - headerStream.length, 0x20)]),
    sentence: noBody,
  },
  {
    name: 'wrong-magic.qcs',
    bytes: Buffer.concat([headerStream, deflateSync(Buffer.from('QCX\0' + 'x'.repeat(60)))]),
    sentence: damagedBody,
  },
  { name: 'body-cut.qcs', bytes: Buffer.concat([headerStream, deflateSync(bodyContent.subarray(0, 20))]), sentence: damagedBody },
];

describe('a damaged file shows the tool\'s warning and cannot be saved', () => {
  // Each case stops the load at another point, but for the text file and the
  // cut-short file, which meet the points of empty.qcs and no-body.qcs as a
  // modder would.
  const reasons = new Set();
  after(() => assert.equal(reasons.size, damaged.length - 2));
  for (const { name, bytes, sentence } of damaged) {
    test(name, async () => {
      writeFileSync(join(files.folder, name), bytes);
      const tool = runTool([name], files.folder);
      assert.match(tool.stderr, /^warning: /, 'the case must be a file that does not load whole');
      reasons.add(tool.stderr.slice(tool.stderr.indexOf(': ', 9)));
      const { context, page } = await openInspector(browser);
      try {
        await chooseFiles(page, [join(files.folder, name)]);
        assert.equal(await textOf(page, '#plain'), sentence);
        assert.equal(`${await textOf(page, '#warning')}\n`, tool.stderr);
        assert.equal(await page.isVisible('#listing-view'), false);
        // A file that is no script shows no report of zeros and no picker;
        // a script with its header does, and says why no role can be picked.
        const script = sentence !== notAScript;
        assert.equal(await page.isVisible('#report'), script);
        assert.equal(await page.isVisible('select#role'), script);
        if (script) {
          assert.equal(await textOf(page, '#report'), tool.stdout);
          assert.equal(await page.isDisabled('select#role'), true);
          assert.match(await textOf(page, '#save-way'), /^No other role can be picked: /);
        }
        assert.equal(await page.isDisabled('button#save'), true);
        // Nothing was asked of the page, so no failure line: the sentence says it all.
        assert.equal(await textOf(page, '#save-status'), '');
        assert.equal(await textOf(page, '#announcer'), `${name}: ${sentence}`);
        let downloads = 0;
        page.on('download', () => ++downloads);
        await page.$eval('button#save', (save) => save.click());
        await page.waitForTimeout(300);
        assert.equal(downloads, 0);
      } finally {
        await context.close();
      }
    });
  }
});

// The report's lines up to the identity: what the header alone gives.
const headerLines = (report) => {
  const lines = report.split('\n');
  return lines.slice(0, lines.findIndex((line) => line.startsWith('ID:')) + 1);
};

describe('a file built to hurt ends with its reason', () => {
  const tooBig = /^This script's body is too big for the page: .* Only its header could be read\.$/;
  const cases = [
    { name: 'stored-junk-16m', warning: /^warning: stored-junk-16m\.script: gave up the search for the body: / },
    { name: 'bomb-256m', failure: 'error: bomb-256m.script: out of memory' },
    { name: 'bomb-1g', failure: 'error: bomb-1g.script: out of memory' },
  ];
  for (const { name, warning, failure } of cases) {
    test(name, { timeout: 120000 }, async () => {
      const path = benchFixture('hostile', name);
      const { context, page } = await openInspector(browser);
      try {
        await chooseFiles(page, [path]);
        if (warning) assert.match(await textOf(page, '#warning'), warning);
        if (failure) {
          // The sentence, the tool's line, and the header fields as the tool prints them.
          assert.match(await textOf(page, '#plain'), tooBig);
          assert.equal(await textOf(page, '#failure'), failure);
          assert.equal(await textOf(page, '#warning'), '');
          assert.equal(await page.isVisible('#limit'), true);
          const tool = runTool([basename(path)], dirname(path)).stdout;
          assert.deepEqual(headerLines(await textOf(page, '#report')), headerLines(tool));
          assert.equal(await textOf(page, '#id'), runTool([basename(path), '--id'], dirname(path)).stdout.trim());
        }
        assert.equal(await page.isDisabled('button#save'), true);
        // The same tab goes on with the next file.
        await chooseFiles(page, [join(samplesDir, 'tank.qcs')]);
        assert.equal(await textOf(page, '#report'), runTool(['tank.qcs'], samplesDir).stdout);
      } finally {
        await context.close();
      }
    });
  }
});
