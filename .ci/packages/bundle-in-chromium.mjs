// Runs a bundled page script in headless Chromium, served from the loopback
// address with a script file for it to fetch, and writes the bytes it sends
// back. Fails on the page's own report of a failure, and after two minutes
// without one.
// Usage: node bundle-in-chromium.mjs BUNDLE SCRIPT SAVED
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const [bundle, script, saved] = process.argv.slice(2);
const files = new Map([
  ['/', ['text/html; charset=utf-8', '<!doctype html><title>bundle</title><script src="bundle.js"></script>']],
  ['/bundle.js', ['text/javascript', readFileSync(bundle)]],
  ['/harvester.qcs', ['application/octet-stream', readFileSync(script)]],
]);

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
  const file = files.get(request.url);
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
  console.error(`bundle: ${result.kind === 'timeout' ? 'the page sent nothing in two minutes' : `the page failed: ${result.body}`}`);
  process.exit(1);
}
