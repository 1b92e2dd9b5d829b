// Runs a built page in headless Chromium and writes the script it saves.
// The page is a folder as a bundler leaves it, served from the loopback
// address with SCRIPT beside it under its own name; a checking script added
// to index.html waits for the page's #status to hold a download link, and
// sends back the bytes it offers, or the page's failure (a #status starting
// "Failed", or an uncaught error). Fails on such a failure, and after two
// minutes without either.
// Usage: node page-in-chromium.mjs FOLDER SCRIPT SAVED
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, extname, join, normalize, resolve } from 'node:path';

const [folder, script, saved] = process.argv.slice(2).map((path) => resolve(path));
const CHECK = `
const report = (kind, body) => fetch(kind, { method: 'POST', body });
addEventListener('error', (event) => report('failed', String(event.error?.stack ?? event.message)));
addEventListener('unhandledrejection', (event) => report('failed', String(event.reason?.stack ?? event.reason)));
const timer = setInterval(async () => {
  const status = document.getElementById('status');
  const link = status?.querySelector('a[download]');
  if (link) {
    clearInterval(timer);
    report('saved', await (await fetch(link.href)).arrayBuffer());
  } else if (status?.textContent.startsWith('Failed')) {
    clearInterval(timer);
    report('failed', status.textContent);
  }
}, 50);
`;
const TYPES = new Map([['.html', 'text/html; charset=utf-8'], ['.js', 'text/javascript'], ['.css', 'text/css']]);

// The file at `url` as served: the page's own, the script, or the check.
function served(url) {
  const path = new URL(url, 'http://page').pathname;
  if (path === `/${basename(script)}`) return ['application/octet-stream', readFileSync(script)];
  if (path === '/quorlc-check.js') return ['text/javascript', CHECK];
  const file = join(folder, normalize(path === '/' ? '/index.html' : path));
  if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) return null;
  const content = readFileSync(file);
  const type = TYPES.get(extname(file)) ?? 'application/octet-stream';
  if (extname(file) !== '.html') return [type, content];
  return [type, `${content}<script src="/quorlc-check.js"></script>\n`];
}

let settle;
const outcome = new Promise((resolve) => { settle = resolve; });
const server = createServer((request, response) => {
  if (request.method === 'POST') {
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      response.end();
      settle({ kind: request.url, body: Buffer.concat(chunks) });
    });
    return;
  }
  const file = served(request.url);
  if (!file) return response.writeHead(404).end();
  response.writeHead(200, { 'content-type': file[0] }).end(file[1]);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));

// As root on a closed network: no sandbox, and none of the browser's own
// background connections.
const profile = mkdtempSync(join(tmpdir(), 'quorlc-chromium-'));
const browser = spawn(process.env.QUORLC_CHROMIUM || '/usr/bin/chromium', [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
  `http://127.0.0.1:${server.address().port}/`,
], { stdio: 'ignore', detached: true });
const timer = setTimeout(() => settle({ kind: 'timeout' }), 120000);
const result = await outcome;
clearTimeout(timer);
process.kill(-browser.pid, 'SIGKILL');
if (browser.exitCode === null && browser.signalCode === null) await new Promise((resolve) => browser.once('exit', resolve));
server.close();
rmSync(profile, { recursive: true, force: true });

if (result.kind === '/saved') {
  writeFileSync(saved, result.body);
} else {
  console.error(`page: ${result.kind === 'timeout' ? 'the page sent nothing in two minutes' : `the page failed: ${result.body}`}`);
  process.exit(1);
}
