// Nothing leaves the machine: over a whole session the page requests nothing
// but itself and its own worker, and its policy blocks any request its code
// might try, from the page and from the worker. The page works the same from
// a static web host (here one on the loopback address).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  chooseFiles, join, launchBrowser, listen, nextDownload, openInspector, pagePath, readFileSync, runTool, samplesDir, textOf,
  withoutFileAccess,
} from './support/inspector.mjs';

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(() => browser.close());

// Addresses the page may reach: itself, and the blob: its worker runs from.
function foreign(requests, own) {
  return requests.filter((url) => url !== own && !url.startsWith('blob:'));
}

test('a whole session makes no request beyond the page itself', async () => {
  // Every save a download, which a headless browser can make without a person.
  const { context, page, requests } = await openInspector(browser, undefined, { initScript: withoutFileAccess });
  try {
    await chooseFiles(page, [join(samplesDir, 'tank.qcs'), join(samplesDir, 'harvester.qcs')]);
    await page.selectOption('select#role', '--setaiharvesterid');
    await nextDownload(page, () => page.click('button#save'));
    await nextDownload(page, () => page.click('#save-listing'));
    assert.deepEqual(foreign(requests, page.url()), []);
  } finally {
    await context.close();
  }
});

test('the policy blocks a request from the page and from its worker', async () => {
  const reached = [];
  const { server, origin } = await listen((request, response) => {
    reached.push(request.url);
    response.end();
  });
  const { context, page } = await openInspector(browser);
  try {
    const fromPage = await page.evaluate(async (target) => {
      const violations = [];
      document.addEventListener('securitypolicyviolation', (event) => violations.push(event.effectiveDirective));
      const outcome = await fetch(`${target}/fetch`).then(() => 'fetched', () => 'blocked');
      const image = new Image();
      image.src = `${target}/image.png`;
      await new Promise((resolve) => setTimeout(resolve, 200));
      return { outcome, violations };
    }, origin);
    assert.deepEqual(fromPage, { outcome: 'blocked', violations: ['connect-src', 'img-src'] });

    const [worker] = page.workers();
    const fromWorker = await worker.evaluate((target) => fetch(`${target}/worker`).then(() => 'fetched', () => 'blocked'),
      origin);
    assert.equal(fromWorker, 'blocked');
    assert.deepEqual(reached, []);
  } finally {
    await context.close();
    server.close();
  }
});

test('served by a static web host, the page works the same', async () => {
  const html = readFileSync(pagePath);
  const served = [];
  const { server, origin } = await listen((request, response) => {
    served.push(request.url);
    response.writeHead(200, { 'content-type': 'text/html; charset=utf-8' }).end(html);
  });
  try {
    const { context, page } = await openInspector(browser, `${origin}/quorlc-inspector.html`);
    try {
      await chooseFiles(page, [join(samplesDir, 'tank.qcs')]);
      assert.equal(await textOf(page, '#report'), runTool(['tank.qcs'], samplesDir).stdout);
      assert.deepEqual(served.filter((url) => url !== '/favicon.ico'), ['/quorlc-inspector.html']);
    } finally {
      await context.close();
    }
  } finally {
    server.close();
  }
});
