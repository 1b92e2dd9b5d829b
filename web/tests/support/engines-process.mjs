// What the engine drivers share: the browsers and servers they start, each in
// a process group of its own that is ended with its engine (and, should a
// test die first, when node exits), an X display for the engines that need
// one, and the way a function is sent to a page.
import { spawn } from 'node:child_process';
import { rmSync } from 'node:fs';
import { createServer } from 'node:net';

const running = new Set();
process.on('exit', () => {
  for (const group of running) {
    try {
      process.kill(-group, 'SIGKILL');
    } catch {
      // Already gone.
    }
  }
});

// Starts `command` as the leader of a new process group; stop() ends the
// group, waits for the leader, and removes `folder` (the program's own files).
export function spawnGroup(command, args, { env = process.env, folder, stdio = ['ignore', 'ignore', 'pipe'] } = {}) {
  const child = spawn(command, args, { detached: true, env, stdio });
  running.add(child.pid);
  const exited = new Promise((resolve) => child.once('exit', resolve));
  child.once('error', () => {});
  return {
    child,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        try {
          process.kill(-child.pid, 'SIGTERM');
        } catch {
          // Already gone.
        }
        const timer = setTimeout(() => {
          try {
            process.kill(-child.pid, 'SIGKILL');
          } catch {
            // Already gone.
          }
        }, 5000);
        await exited;
        clearTimeout(timer);
      }
      running.delete(child.pid);
      if (folder) rmSync(folder, { recursive: true, force: true });
    },
  };
}

// The first match of `pattern` in what `stream` prints, within `timeout` ms.
export function waitForLine(stream, pattern, timeout) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`not printed within ${timeout} ms: ${pattern}\n${text}`)), timeout);
    stream.on('data', (chunk) => {
      text += chunk;
      const found = pattern.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve(found);
      }
    });
  });
}

// A TCP port free on the loopback address now.
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server of its own (Xvfb) on the first free display; stop() ends it.
export async function startDisplay() {
  const server = spawnGroup('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const [, number] = await waitForLine(server.child.stdio[3], /^(\d+)\n/, 30000);
  return { display: `:${number}`, stop: server.stop };
}

// Polls `check` every 50 ms until it returns something truthy, which it
// returns; fails after `timeout` ms.
export async function poll(check, timeout, what) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = await check();
    if (found) return found;
    if (Date.now() > end) throw new Error(`${what}: not within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// An expression that calls `fn` with `args` in the page and gives its result
// (awaited) as JSON text, which every driver hands back as a string.
export function pageCall(fn, args) {
  return `Promise.resolve((${fn})(...${JSON.stringify(args)})).then((value) => JSON.stringify(value ?? null))`;
}

// WebDriver's key values, shared by BiDi and classic WebDriver.
const keys = {
  Tab: '\uE004', Enter: '\uE007', Space: ' ', PageUp: '\uE00E', PageDown: '\uE00F', End: '\uE010', Home: '\uE011',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

export function keyValue(name) {
  if (!(name in keys)) throw new Error(`no key ${name}`);
  return keys[name];
}
