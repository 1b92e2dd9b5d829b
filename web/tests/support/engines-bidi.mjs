// Firefox ESR through WebDriver BiDi: the browser in an X display of its own
// (Xvfb), with a profile and a home of its own, one tab per open in a user
// context of its own (no shared storage), whose downloads go to a folder of
// that context's. BiDi cannot hand a folder to a folder input (it refuses
// one), so setFolder answers the browser's real folder dialogue with xdotool.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import WebSocket from 'ws';
import { keyValue, pageCall, poll, spawnGroup, startDisplay, waitForLine } from './engines-process.mjs';

export const firefoxPath = process.env.QUORLC_FIREFOX || '/usr/bin/firefox-esr';

// A quiet profile: no first-run pages, updates or background connections.
const preferences = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'datareporting.policy.dataSubmissionEnabled': false,
  'app.update.disabledForTesting': true,
  'browser.safebrowsing.update.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'browser.download.alwaysOpenPanel': false,
  // The buttons of the browser's own prompts work at once.
  'security.dialog_enable_delay': 0,
};

// Run in the browser's own window (the tests' browser allows it): accepts
// the browser's question before a folder is handed to a page ("Are you sure
// you want to upload all files…?"), which no BiDi event reports.
const acceptFolderUploads = `(() => {
  const title = Services.strings.createBundle('chrome://global/locale/dom/dom.properties')
    .GetStringFromName('FolderUploadPrompt.title');
  Services.obs.addObserver((dialog) => {
    if (dialog.args?.title === title) dialog.document.querySelector('dialog').acceptDialog();
  }, 'common-dialog-loaded');
})()`;

// Sets the folder the browser's file dialogue opens in for pages of `host`
// (the one it remembers from the last choice there).
const uploadFolderFor = (host, path) => `new Promise((resolve, reject) => Cc['@mozilla.org/content-pref/service;1']
  .getService(Ci.nsIContentPrefService2)
  .set(${JSON.stringify(host)}, 'browser.upload.lastDir', ${JSON.stringify(path)}, null,
    { handleCompletion: resolve, handleError: reject }))`;

// One BiDi connection: commands by id, events to the listeners of their method.
class Connection {
  constructor(socket) {
    this.socket = socket;
    this.next = 0;
    this.pending = new Map();
    this.listeners = new Set();
    socket.on('message', (data) => {
      const message = JSON.parse(data);
      if (message.id === undefined) {
        for (const listener of this.listeners) listener(message);
        return;
      }
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.type === 'error') reject(new Error(`${method}: ${message.error}: ${message.message}`));
      else resolve(message.result);
    });
    socket.on('close', () => {
      for (const { reject, method } of this.pending.values()) reject(new Error(`${method}: the browser closed`));
      this.pending.clear();
    });
  }

  send(method, params = {}) {
    const id = ++this.next;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  // Resolves with the params of the first event of `method` that `accept`
  // takes, within `timeout` ms.
  event(method, accept, timeout) {
    return new Promise((resolve, reject) => {
      const listener = (message) => {
        if (message.method !== method || !accept(message.params)) return;
        done();
        resolve(message.params);
      };
      const timer = setTimeout(() => {
        done();
        reject(new Error(`no ${method} within ${timeout} ms`));
      }, timeout);
      const done = () => {
        clearTimeout(timer);
        this.listeners.delete(listener);
      };
      this.listeners.add(listener);
    });
  }
}

export async function launchFirefox() {
  const folder = mkdtempSync(join('/tmp', 'quorlc-firefox-'));
  const profile = join(folder, 'profile');
  mkdirSync(profile);
  writeFileSync(join(profile, 'user.js'),
    Object.entries(preferences).map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
  const screen = await startDisplay();
  const browser = spawnGroup(firefoxPath, ['--no-remote', '--profile', profile, '--remote-debugging-port', '0'], {
    folder, env: { ...process.env, DISPLAY: screen.display, HOME: folder, MOZ_REMOTE_ALLOW_SYSTEM_ACCESS: '1' },
  });
  const [, address] = await waitForLine(browser.child.stderr, /WebDriver BiDi listening on (ws:\/\/\S+)/, 60000);
  const socket = new WebSocket(`${address}/session`);
  await new Promise((resolve, reject) => {
    socket.once('open', resolve);
    socket.once('error', reject);
  });
  const connection = new Connection(socket);
  await connection.send('session.new', { capabilities: {} });
  await connection.send('session.subscribe',
    { events: ['log.entryAdded', 'browsingContext.downloadEnd'] });
  const [{ context: browserWindow }] = (await connection.send('browsingContext.getTree', { 'moz:scope': 'chrome' })).contexts;
  const inBrowser = async (expression) => {
    const reply = await connection.send('script.evaluate', { target: { context: browserWindow }, expression, awaitPromise: true });
    if (reply.type === 'exception') throw new Error(`in the browser's window: ${reply.exceptionDetails.text}`);
  };
  await inBrowser(acceptFolderUploads);
  const xdotool = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: screen.display }, encoding: 'utf8' });
  // The window of the browser's folder dialogue, or false while none is open.
  const folderDialogue = () => {
    try {
      return xdotool('search', '--name', '^Select Folder to Upload').split('\n')[0];
    } catch {
      return false;
    }
  };
  let tabs = 0;
  return {
    name: 'firefox',
    can: { consoleLog: true },
    async open(url, viewport) {
      const { userContext } = await connection.send('browser.createUserContext');
      const downloads = join(folder, `downloads-${++tabs}`);
      mkdirSync(downloads);
      await connection.send('browser.setDownloadBehavior',
        { downloadBehavior: { type: 'allowed', destinationFolder: downloads }, userContexts: [userContext] });
      const { context } = await connection.send('browsingContext.create', { type: 'tab', userContext });
      const errors = [];
      const listener = (message) => {
        const entry = message.params;
        if (message.method === 'log.entryAdded' && entry.source.context === context && entry.level === 'error') errors.push(entry.text);
      };
      connection.listeners.add(listener);
      await connection.send('browsingContext.setViewport', { context, viewport });
      await connection.send('browsingContext.navigate', { context, url, wait: 'complete' });
      const tab = firefoxTab(connection, context, errors);
      return {
        ...tab,
        // Clicks the input (the page may have it hidden behind a button), and
        // answers the folder dialogue, opened in `path`, with its Upload.
        async setFolder(selector, path) {
          await inBrowser(uploadFolderFor(await tab.evaluate(() => location.hostname), path));
          await tab.evaluate((selector) => document.querySelector(selector).click(), selector);
          const dialog = await poll(folderDialogue, 30000, 'the folder dialogue');
          xdotool('windowfocus', '--sync', dialog);
          xdotool('key', 'Return');
          await poll(() => !folderDialogue(), 30000, 'the folder dialogue to close');
        },
        async close() {
          connection.listeners.delete(listener);
          await connection.send('browsingContext.close', { context });
          await connection.send('browser.removeUserContext', { userContext });
        },
      };
    },
    async close() {
      await connection.send('browser.close').catch(() => {});
      socket.close();
      await browser.stop();
      await screen.stop();
    },
  };
}

function firefoxTab(connection, context, errors) {
  const evaluate = async (fn, ...args) => {
    const reply = await connection.send('script.evaluate',
      { target: { context }, expression: pageCall(fn, args), awaitPromise: true, userActivation: true });
    if (reply.type === 'exception') throw new Error(`in the page: ${reply.exceptionDetails.text}`);
    return JSON.parse(reply.result.value);
  };
  // The page's element, scrolled into view, as BiDi names it.
  const element = async (selector) => {
    const reply = await connection.send('script.evaluate', {
      target: { context }, awaitPromise: false, resultOwnership: 'root',
      expression: `(() => { const found = document.querySelector(${JSON.stringify(selector)});`
        + ' found?.scrollIntoView({ block: "center" }); return found; })()',
    });
    if (reply.result.type !== 'node') throw new Error(`no element ${selector}`);
    return { sharedId: reply.result.sharedId };
  };
  return {
    evaluate,
    consoleErrors: errors,
    async setFiles(selector, paths) {
      await connection.send('input.setFiles', { context, element: await element(selector), files: paths });
    },
    async click(selector) {
      const origin = { type: 'element', element: await element(selector) };
      await connection.send('input.performActions', {
        context,
        actions: [{
          type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
          actions: [{ type: 'pointerMove', x: 0, y: 0, origin }, { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        }],
      });
    },
    async press(...keys) {
      await connection.send('input.performActions', {
        context,
        actions: [{ type: 'key', id: 'keyboard', actions: keys.flatMap((key) => [{ type: 'keyDown', value: keyValue(key) }, { type: 'keyUp', value: keyValue(key) }]) }],
      });
    },
    async download(start, timeout = 30000) {
      const ended = connection.event('browsingContext.downloadEnd', (params) => params.context === context, timeout);
      await start();
      const end = await ended;
      if (end.status !== 'complete') throw new Error(`the download ended ${end.status}`);
      return { name: basename(end.filepath), bytes: readFileSync(end.filepath) };
    },
    async screenshot(path) {
      const { data } = await connection.send('browsingContext.captureScreenshot', { context });
      writeFileSync(path, Buffer.from(data, 'base64'));
    },
  };
}
