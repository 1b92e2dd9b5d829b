// WebKitGTK through WebKitWebDriver (classic WebDriver over HTTP on the
// loopback address): its MiniBrowser in an X display of its own, one browser
// per open. MiniBrowser saves downloads in the XDG download folder of its
// home, a folder of the engine's own here, emptied before each download.
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { freePort, keyValue, pageCall, poll, spawnGroup, startDisplay } from './engines-process.mjs';

export const webkitDriverPath = process.env.QUORLC_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
export const miniBrowserPath = process.env.QUORLC_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// How WebDriver names an element in JSON.
const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

export async function launchWebKit() {
  const home = mkdtempSync(join('/tmp', 'quorlc-webkit-'));
  const downloads = join(home, 'Downloads');
  mkdirSync(join(home, '.config'));
  mkdirSync(downloads);
  writeFileSync(join(home, '.config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  const screen = await startDisplay();
  const port = await freePort();
  const driver = spawnGroup(webkitDriverPath, [`--port=${port}`, '--host=local'],
    { env: { ...process.env, DISPLAY: screen.display, HOME: home }, folder: home });
  const base = `http://127.0.0.1:${port}`;
  await poll(() => fetch(`${base}/status`).then((reply) => reply.ok, () => false), 30000, 'WebKitWebDriver to answer');

  const call = async (method, path, body) => {
    const reply = await fetch(base + path, {
      method, headers: { 'content-type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await reply.json();
    if (!reply.ok) throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  };

  return {
    name: 'webkit',
    can: { consoleLog: false },
    async open(url, viewport) {
      const { sessionId } = await call('POST', '/session', {
        capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] } } },
      });
      const session = (method, path, body) => call(method, `/session/${sessionId}${path}`, body);
      const tab = webkitTab(session, downloads);
      if (await tab.resize(viewport) <= viewport.width) {
        await session('POST', '/url', { url });
        return tab;
      }
      // MiniBrowser's window is never narrower than its toolbar: a narrower
      // viewport is a frame of that size, in which the tab then works.
      const frame = `<body style="margin:0"><iframe src="${url}" title="The page"`
        + ` style="border:0;width:${viewport.width}px;height:${viewport.height}px"></iframe>`;
      await session('POST', '/url', { url: `data:text/html,${encodeURIComponent(frame)}` });
      await session('POST', '/frame', { id: 0 });
      return tab;
    },
    async close() {
      await driver.stop();
      await screen.stop();
    },
  };
}

function webkitTab(call, downloads) {
  const evaluate = async (fn, ...args) => {
    const reply = await call('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1]; ${pageCall(fn, args)}`
        + '.then((text) => done({ text }), (error) => done({ error: String(error && error.stack || error) }));',
      args: [],
    });
    if (reply.error) throw new Error(`in the page: ${reply.error}`);
    return JSON.parse(reply.text);
  };
  const element = async (selector) => (await call('POST', '/element', { using: 'css selector', value: selector }))[elementKey];
  return {
    evaluate,
    consoleErrors: null,
    // The window's size for a viewport of `viewport`: the browser's own bars
    // are measured once the window has a size. Gives the viewport's width,
    // which is wider than asked below the narrowest window.
    async resize({ width, height }) {
      await call('POST', '/window/rect', { width, height });
      const inner = await evaluate(() => ({ width: innerWidth, height: innerHeight }));
      await call('POST', '/window/rect', { width: 2 * width - inner.width, height: 2 * height - inner.height });
      return evaluate(() => innerWidth);
    },
    async setFiles(selector, paths) {
      await call('POST', `/element/${await element(selector)}/value`, { text: paths.join('\n') });
    },
    async click(selector) {
      await call('POST', `/element/${await element(selector)}/click`, {});
    },
    async press(...keys) {
      await call('POST', '/actions', {
        actions: [{ type: 'key', id: 'keyboard', actions: keys.flatMap((key) => [{ type: 'keyDown', value: keyValue(key) }, { type: 'keyUp', value: keyValue(key) }]) }],
      });
    },
    // The browser writes a download beside its final name and moves it there
    // at the end: the first file under a name of its own is the whole one.
    async download(start, timeout = 30000) {
      for (const name of readdirSync(downloads)) rmSync(join(downloads, name), { force: true });
      await start();
      const name = await poll(() => {
        const found = readdirSync(downloads);
        return found.length === 1 && !found[0].endsWith('.wkdownload') && found[0];
      }, timeout, 'the download');
      return { name, bytes: readFileSync(join(downloads, name)) };
    },
    async screenshot(path) {
      writeFileSync(path, Buffer.from(await call('GET', '/screenshot'), 'base64'));
    },
    async close() {
      await call('DELETE', '');
    },
  };
}
