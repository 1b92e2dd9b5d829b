// The page for everyone, on every screen: axe-core finds no serious or
// critical violation in either colour scheme, wide or phone-sized, with a
// table of files, a loaded script and a failed one in view, and with a folder
// open and a script chosen; nothing scrolls sideways or is cut down to 320 px,
// a path of 120 characters included, and every control
// is at least 24 by 24 pixels. When QUORLC_SCREENSHOTS names a folder, the
// README's pictures are taken here from the same checked page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import {
  dropFiles, join, launchBrowser, openHandles, openInspector, openServed, putPrivateFile, readFileSync, sampleNames,
  samplesDir, servePage, waitForDetails,
} from './support/inspector.mjs';

const axeSource = readFileSync(new URL('../node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');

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

// The samples and a text file, dropped together.
const files = [
  ...sampleNames.map((name) => ({ name, bytes: readFileSync(join(samplesDir, name)) })),
  { name: 'notes.txt', bytes: Buffer.from('Not a script: a modder\'s notes.\n') },
];

// axe's serious and critical violations of the page as it is, one line each.
async function violations(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.evaluate(axeSource);
  const found = await page.evaluate(async () => (await window.axe.run(document)).violations);
  return found.filter(({ impact }) => impact === 'serious' || impact === 'critical')
    .map(({ id, nodes }) => `${id}: ${nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

function sidewaysScroll(page) {
  return page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
}

async function dropAndWait(page) {
  await dropFiles(page, files);
  await page.waitForFunction((count) => document.querySelectorAll('#files .row[data-state=done]').length
    + document.querySelectorAll('#files .row[data-state=failed]').length === count, files.length);
  await waitForDetails(page, files[0].name);
}

const screens = [
  { name: 'wide', viewport: { width: 1366, height: 768 }, picture: '' },
  { name: 'phone', viewport: { width: 390, height: 844 }, picture: '-phone' },
];

describe('axe finds nothing serious', () => {
  for (const colorScheme of ['light', 'dark']) {
    for (const { name, viewport, picture } of screens) {
      test(`${colorScheme}, ${name} (${viewport.width} px)`, async () => {
        const { context, page } = await openInspector(browser, undefined, { colorScheme, viewport });
        try {
          // Every state is checked before any is judged, to show them all.
          const found = { empty: await violations(page) };
          await dropAndWait(page);
          found['a loaded script in the table'] = await violations(page);
          if (process.env.QUORLC_SCREENSHOTS) {
            const suffix = `${picture}${colorScheme === 'dark' ? '-dark' : ''}`;
            await page.screenshot({ path: join(process.env.QUORLC_SCREENSHOTS, `inspector${suffix}.png`) });
          }
          await page.click('#files .row:last-child');
          await waitForDetails(page, 'notes.txt');
          found['a file that is not a script'] = await violations(page);
          assert.deepEqual(found, Object.fromEntries(Object.keys(found).map((state) => [state, []])));
        } finally {
          await context.close();
        }
      });
    }
  }
});

describe('nothing scrolls sideways', () => {
  for (const width of [320, 390]) {
    test(`${width} px`, async () => {
      const { context, page } = await openInspector(browser, undefined, { viewport: { width, height: 800 } });
      try {
        await dropAndWait(page);
        assert.equal(await sidewaysScroll(page), 0, 'a loaded script in the table');
        await page.click('#files .row:last-child');
        await waitForDetails(page, 'notes.txt');
        assert.equal(await sidewaysScroll(page), 0, 'a file that is not a script');
      } finally {
        await context.close();
      }
    });
  }
});

// Controls smaller than 24 by 24 pixels, and texts cut at their box's edge:
// the rule under the report's title may be, being only a rule.
function faults(page) {
  return page.evaluate(() => {
    const found = [];
    for (const control of document.querySelectorAll('button, select, input')) {
      const box = control.getBoundingClientRect();
      if (control.offsetParent && (box.width < 24 || box.height < 24)) {
        found.push(`${control.id || control.textContent}: ${box.width} × ${box.height} px`);
      }
    }
    const picker = document.getElementById('role');
    if (picker.offsetParent && picker.scrollWidth > picker.clientWidth) found.push('the picker is cut');
    for (const rule of document.querySelectorAll('#report .rule')) {
      if (rule.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(rule).lineHeight)) found.push('a rule wraps');
    }
    return found;
  });
}

// A scripts folder as a modder has one: scripts in subfolders, one of them
// 120 characters down, other files.
const longPath = 'ArcticFront/scripts/air/variants/v1/arctic_long_range_heavy_transport_helicopter_escort_wing_night_patrol_fast_v1234.qcs';
const folder = {
  [`mods/${longPath}`]: readFileSync(join(samplesDir, 'ai_transporter.qcs')),
  'mods/tank.qcs': readFileSync(join(samplesDir, 'tank.qcs')),
  'mods/units/harvester.qcs': readFileSync(join(samplesDir, 'harvester.qcs')),
  'mods/units/advanced_tank.qcs': readFileSync(join(samplesDir, 'advanced_tank.qcs')),
  'mods/units/air/ai_transporter.qcs': readFileSync(join(samplesDir, 'ai_transporter.qcs')),
  'mods/units/broken.qcs': Buffer.from('Not a script.\n'),
  'mods/readme.txt': Buffer.from('Patrol routes.\n'),
  'mods/units/notes.txt': Buffer.from('Waypoints.\n'),
};

describe('axe finds nothing serious with a folder open, nor anything cut or small', () => {
  // The doc's pictures of a folder are those at 320 and 1280 px.
  const folderScreens = [
    { viewport: { width: 320, height: 640 }, picture: true },
    { viewport: { width: 390, height: 844 }, picture: false },
    { viewport: { width: 1280, height: 800 }, picture: true },
  ];
  for (const { viewport, picture } of folderScreens) {
    test(`${viewport.width} × ${viewport.height}`, async () => {
      const { context, page } = await openServed(browser, served.url, { viewport });
      try {
        for (const [path, bytes] of Object.entries(folder)) await putPrivateFile(page, path, bytes);
        await openHandles(page, ['mods']);
        await page.waitForSelector('#files:not([aria-busy])', { state: 'attached' });
        assert.equal(longPath.length, 120);
        assert.equal(await sidewaysScroll(page), 0, 'the list');
        await page.click(`#files .row:has-text("${longPath}")`);
        await waitForDetails(page, longPath);
        // The longest role in the picker.
        await page.selectOption('select#role', '--setadvancedtankholdfireid');
        assert.deepEqual(await violations(page), []);
        assert.deepEqual(await faults(page), []);
        assert.equal(await sidewaysScroll(page), 0);
        if (process.env.QUORLC_SCREENSHOTS && picture) {
          await page.screenshot({ path: join(process.env.QUORLC_SCREENSHOTS, `inspector-folder-${viewport.width}.png`), fullPage: true });
        }
      } finally {
        await context.close();
      }
    });
  }
});
