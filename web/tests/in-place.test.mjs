// Saving over the modder's own file, with real file handles: the page is
// served from the loopback address, whose origin has a private file system
// that gives the same handles as the browser's pickers and a drop.
//
// The pickers themselves wait for a person to choose, which a headless
// browser cannot do; here each answers at once with handles of the private
// file system (see openHandles() in support/inspector.mjs).
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { dirname } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import {
  basename, benchFixture, join, launchBrowser, nextDownload, openHandles, openInspector, openServed, pagePath, privateFile,
  privateFileDigest, putPrivateFile, readFileSync, runTool, samplesDir, servePage, smallMemoryPage, temporaryFolder, textOf,
  toolSave, waitForDetails, withoutFileAccess, writeFileSync,
} from './support/inspector.mjs';

let browser;
let served;
before(async () => {
  browser = await launchBrowser();
  served = await servePage();
});
after(async () => {
  served.close();
  await browser.close();
});

const sample = (name) => readFileSync(join(samplesDir, name));
const roleOf = (name) => runTool([name, '--role'], samplesDir).stdout.trim();
// The role the tool reads in these bytes.
function roleOfBytes(bytes) {
  const { folder, remove } = temporaryFolder();
  try {
    writeFileSync(join(folder, 'script.qcs'), bytes);
    return runTool(['script.qcs', '--role'], folder).stdout.trim();
  } finally {
    remove();
  }
}

const statusOf = (page) => textOf(page, '#save-status');

async function saveAndWait(page, option) {
  await page.selectOption('select#role', option);
  await page.click('button#save');
  await page.waitForFunction(() => !document.getElementById('save-status').textContent.startsWith('Saving')
    && document.getElementById('save').getAttribute('aria-disabled') === 'false');
}

describe('a save writes over the file the bytes the command line saves', () => {
  for (const { name, option } of [
    { name: 'tank.qcs', option: '--setaiharvesterid' },
    { name: 'harvester.qcs', option: '--settankid' },
    { name: 'advanced_tank.qcs', option: '--setscoutid' },
  ]) {
    test(`${name} ${option}`, async () => {
      const { context, page, errors } = await openServed(browser, served.url);
      try {
        let downloads = 0;
        page.on('download', () => ++downloads);
        await putPrivateFile(page, name, sample(name));
        await openHandles(page, [name]);
        await waitForDetails(page, name);
        assert.equal(await textOf(page, '#save-way'), `Save writes over ${name} where it is, then reads it back to check it.`);
        await saveAndWait(page, option);
        const expected = toolSave(sample(name), name, option);
        assert.deepEqual(await privateFile(page, name), expected);
        const role = await page.$eval(`select#role option[value="${option}"]`, (item) => item.textContent.replace(/ \(now\)$/, ''));
        assert.equal(await statusOf(page),
          `Saved ${name} with the role ${role} (${option}): written over the file where it is, and read back to check it.`);
        // The page shows the file as it is now: the new role everywhere, and
        // Save waits for another.
        assert.equal(await textOf(page, '#role-name'), role);
        assert.equal(await page.$eval('select#role', (picker) => picker.selectedOptions[0].textContent), `${role} (now)`);
        assert.equal(await page.isDisabled('button#save'), true);
        assert.equal(downloads, 0);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

// Runs `meddle` in each of the page's workers, which write the files.
async function inWorkers(page, meddle) {
  for (const worker of page.workers()) await worker.evaluate(meddle);
}

// What happens to the file behind the page's back, between its load and the
// press of Save, or in the write itself: the file is left as it was, and the
// page says so in one sentence.
describe('a save that cannot go ahead leaves the file and says why', () => {
  const name = 'tank.qcs';
  const cases = [
    {
      what: 'the file changed since it was read',
      meddle: (page) => page.evaluate(async (bytes) => {
        await new Promise((resolve) => setTimeout(resolve, 20));
        await window.opfsPut('tank.qcs', bytes);
      }, [...sample('harvester.qcs')]),
      status: `${name} changed since the page read it, so it was not saved. The page has read it again: pick its role again.`,
      after: sample('harvester.qcs'),
      role: roleOf('harvester.qcs'),
      // Read again, the file asks for its role anew.
      saveDisabled: true,
    },
    {
      // Another tool changed the role, which kept the size, and put the old
      // time back, as copy tools do: only the bytes tell.
      what: 'the file changed to other bytes of the same size and time',
      before: toolSave(sample(name), name, '--setplatoonid'),
      meddle: (page) => page.evaluate(async (bytes) => {
        const handle = window.picked[0];
        const then = (await handle.getFile()).lastModified;
        await window.opfsPut('tank.qcs', bytes);
        const real = handle.getFile.bind(handle);
        handle.getFile = async () => {
          const now = await real();
          return new File([now], now.name, { lastModified: then });
        };
      }, [...toolSave(sample(name), name, '--setbuilderid')]),
      status: `${name} changed since the page read it, so it was not saved. The page has read it again: pick its role again.`,
      after: toolSave(sample(name), name, '--setbuilderid'),
      role: roleOfBytes(toolSave(sample(name), name, '--setbuilderid')),
      saveDisabled: true,
    },
    {
      what: 'the file is gone',
      meddle: (page) => page.evaluate(async () => (await navigator.storage.getDirectory()).removeEntry('tank.qcs')),
      status: `${name} was not saved. Choose the file again: it was moved or replaced.`,
      after: null,
      role: roleOf(name),
    },
    {
      what: 'the browser does not allow the write',
      meddle: (page) => page.evaluate(() => {
        const handle = window.picked[0];
        handle.queryPermission = async () => 'prompt';
        handle.requestPermission = async () => 'denied';
      }),
      status: `${name} was not saved: the browser did not allow the page to write it, so it is as it was.`,
      after: sample(name),
      role: roleOf(name),
    },
    {
      what: 'the write is refused',
      meddle: (page) => inWorkers(page, () => {
        FileSystemFileHandle.prototype.createWritable = () => Promise.reject(new DOMException('Refused here.', 'NotAllowedError'));
      }),
      status: `${name} was not saved: the browser could not write it (Refused here.), and left it as it was.`,
      after: sample(name),
      role: roleOf(name),
    },
    {
      what: 'the write fails halfway',
      // Half the bytes reach the browser's file beside the original; then the
      // disk is full.
      meddle: (page) => inWorkers(page, () => {
        const real = FileSystemFileHandle.prototype.createWritable;
        FileSystemFileHandle.prototype.createWritable = async function createWritable() {
          const writable = await real.call(this);
          return {
            write: async (bytes) => {
              await writable.write(bytes.subarray(0, bytes.length >> 1));
              throw new DOMException('The disk is full.', 'QuotaExceededError');
            },
            abort: () => writable.abort(),
            close: () => writable.close(),
          };
        };
      }),
      status: `${name} was not saved: the browser could not write it (The disk is full.), and left it as it was.`,
      after: sample(name),
      role: roleOf(name),
    },
  ];
  for (const { what, before: first = sample(name), meddle, status, after: left, role, saveDisabled = false } of cases) {
    test(what, async () => {
      const { context, page, errors } = await openServed(browser, served.url);
      try {
        await putPrivateFile(page, name, first);
        await openHandles(page, [name]);
        await waitForDetails(page, name);
        await meddle(page);
        await saveAndWait(page, '--setscoutid');
        assert.equal(await statusOf(page), status);
        if (left) assert.deepEqual(await privateFile(page, name), left);
        await page.waitForFunction((shown) => document.getElementById('role-name').textContent === shown, role);
        // Otherwise the role picked is still to be saved.
        assert.equal(await page.isDisabled('button#save'), saveDisabled);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});

test('a folder lists the scripts under it, counts the other files, and saves each in place', async () => {
  const { context, page } = await openServed(browser, served.url);
  try {
    const tank = sample('tank.qcs');
    const folder = {
      'mods/tank.qcs': tank,
      'mods/units/harvester.qcs': sample('harvester.qcs'),
      // A script is a script by its content, whatever its name.
      'mods/units/deep/transporter.bak': sample('ai_transporter.qcs'),
      'mods/units/cut.qcs': tank.subarray(0, tank.length - 40),
      'mods/units/notes.qcs': Buffer.from('Not a script, though its name says so.\n'),
      'mods/notes.txt': Buffer.from('Patrol route: waypoints 1 to 4.\n'),
      'mods/units/picture.png': Buffer.alloc(300, 0x89),
      'mods/empty': Buffer.alloc(0),
    };
    for (const [path, bytes] of Object.entries(folder)) await putPrivateFile(page, path, bytes);
    await openHandles(page, ['mods']);
    await page.waitForSelector('#files:not([aria-busy])', { state: 'attached' });
    const rows = await page.$$eval('#files .row', (list) => list.map((row) => [...row.children].map((cell) => cell.textContent)));
    assert.deepEqual(rows, [
      // The two copies of tank.qcs, one cut short, share its identity.
      ['tank.qcs', roleOf('tank.qcs'), 'in place', 'with 1 other'],
      // Its header gives its role; it cannot be saved, and the row says why.
      ['units/cut.qcs', roleOf('tank.qcs'), 'no: body not found', 'with 1 other'],
      ['units/deep/transporter.bak', roleOf('ai_transporter.qcs'), 'in place', ''],
      ['units/harvester.qcs', roleOf('harvester.qcs'), 'in place', ''],
      ['units/notes.qcs', '', 'no: not a script', ''],
    ]);
    assert.equal(await textOf(page, '#other-files'), '3 other files not shown: they are not compiled scripts.');
    assert.equal(await textOf(page, '#files-caption'), 'The folder mods holds 4 scripts, 1 of them damaged; 4 files are not scripts.');

    await page.click('#files .row:nth-child(4)');
    await waitForDetails(page, 'units/harvester.qcs');
    await saveAndWait(page, '--setaicarrierid');
    assert.deepEqual(await privateFile(page, 'mods/units/harvester.qcs'),
      toolSave(sample('harvester.qcs'), 'harvester.qcs', '--setaicarrierid'));
    const role = await textOf(page, '#role-name');
    assert.equal(await page.$eval('#files .row:nth-child(4) .role', (cell) => cell.textContent), role);
  } finally {
    await context.close();
  }
});

// A browser without the file access: no pickers, and Save downloads, as it
// says before it is pressed and after.
test('without the browser\'s file access, Save downloads and says so', async () => {
  const { context, page } = await openInspector(browser, served.url, { initScript: withoutFileAccess });
  try {
    assert.equal(await page.isVisible('#open-buttons'), false);
    await page.setInputFiles('#file', join(samplesDir, 'tank.qcs'));
    await waitForDetails(page, 'tank.qcs');
    assert.equal(await textOf(page, '#save-way'), 'Save downloads a new copy: this browser cannot write to your files.');
    await page.selectOption('select#role', '--setscoutid');
    const download = await nextDownload(page, () => page.click('button#save'));
    assert.deepEqual(download.bytes, toolSave(sample('tank.qcs'), 'tank.qcs', '--setscoutid'));
    await page.waitForFunction(() => document.getElementById('save-status').textContent.startsWith('Saved'));
    assert.match(await statusOf(page), /The page now shows this new copy; the original tank\.qcs is unchanged\./);
    assert.equal(await textOf(page, '#role-name'), await page.$eval('select#role option[value="--setscoutid"]',
      (item) => item.textContent.replace(/ \(now\)$/, '')));
    assert.equal(await page.isDisabled('button#save'), true);
  } finally {
    await context.close();
  }
});

// Where the browser can write a file, the listing goes into the one the
// modder picks, a piece at a time; the picker is a person's to answer, so the
// file's handle goes straight to what the picker hands it to. Under a memory
// cap of 64 MiB, a listing of 67 MB can only be written that way.
describe('the listing is written whole into the file picked for it', () => {
  const cases = [
    { name: 'tank.qcs', path: join(samplesDir, 'tank.qcs'), page: pagePath },
    { name: 'code-4m under a 64 MiB cap', path: benchFixture('fixtures', 'code-4m'), page: fileURLToPath(smallMemoryPage) },
  ];
  for (const { name, path, page: pageFile } of cases) {
    test(name, { timeout: 180000 }, async () => {
      const server = await servePage(pageFile);
      const { context, page } = await openServed(browser, server.url);
      try {
        await page.setInputFiles('#file', path);
        await waitForDetails(page, basename(path));
        // The save picker answers with a private file; the write is done once
        // the page has closed it.
        await page.evaluate(async () => {
          const handle = await window.opfsHandle('listing.txt', true);
          const open = handle.createWritable.bind(handle);
          handle.createWritable = async () => {
            const writable = await open();
            const close = writable.close.bind(writable);
            writable.close = async () => {
              await close();
              window.listingClosed = true;
            };
            return writable;
          };
          window.showSaveFilePicker = async () => handle;
        });
        await page.click('#save-listing');
        await page.waitForFunction(() => window.listingClosed === true, null, { timeout: 120000 });
        const tool = runTool([basename(path), '--listing'], dirname(path)).stdout;
        assert.equal(await privateFileDigest(page, 'listing.txt'), createHash('sha256').update(tool, 'utf8').digest('hex'),
          'the listing differs from --listing');
        assert.equal(await textOf(page, '#notice'), '');
      } finally {
        await context.close();
        server.close();
      }
    });
  }
});
