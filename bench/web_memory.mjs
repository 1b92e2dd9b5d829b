// The resident memory of the browser's processes, for the page's benchmarks.
import { readdirSync, readFileSync } from 'node:fs';

// The resident memory of every process of the browser, in bytes, as its
// own process list names them at this moment (`session`: a browser CDP
// session); `tab` adds up its renderers.
export async function browserResident(session) {
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  const total = { tab: 0, all: 0 };
  for (const { id, type } of processInfo) {
    try {
      const rss = readFileSync(`/proc/${id}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB$/m);
      if (!rss) continue;
      total.all += Number(rss[1]) * 1024;
      if (type === 'renderer') total.tab += Number(rss[1]) * 1024;
    } catch {
      // Ended since the list was made.
    }
  }
  return total;
}

// The CPU time a process has used so far, in clock ticks; null once it ended.
function cpuTicks(pid) {
  try {
    // The fields after the name, which is in brackets and may hold spaces.
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
    return Number(fields[11]) + Number(fields[12]);
  } catch {
    return null;
  }
}

// The browser's renderer processes, as their command lines name them; an
// extension's are left out.
function renderers() {
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      // A renderer forked from the zygote names itself in one string, spaces and all.
      const line = readFileSync(`/proc/${name}/cmdline`, 'utf8').split(/[\0 ]/);
      if (line.includes('--type=renderer') && !line.includes('--extension-process')) found.push(Number(name));
    } catch {
      // Ended since the folder was read.
    }
  }
  return found;
}

// The id of the one renderer process that hosts `page` (a Playwright page)
// and its dedicated workers: the renderer that works while the page spins
// for a moment, which a spare renderer or another tab's does not.
export async function pageRenderer(page) {
  const before = new Map(renderers().map((pid) => [pid, cpuTicks(pid)]));
  await page.evaluate(() => {
    const end = performance.now() + 400;
    while (performance.now() < end);
  });
  let best = { pid: 0, used: -1 };
  for (const [pid, ticks] of before) {
    const now = cpuTicks(pid);
    if (ticks === null || now === null) continue;
    if (now - ticks > best.used) best = { pid, used: now - ticks };
  }
  if (best.pid === 0) throw new Error('no renderer process found for the page');
  return best.pid;
}

// A process's resident and proportional set sizes, in bytes, as a task
// manager shows them: PSS shares each page among the processes that map it.
export function processMemory(pid) {
  const text = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (name) => Number((text.match(new RegExp(`^${name}:\\s+(\\d+) kB$`, 'm')) || [0, 0])[1]) * 1024;
  return { rss: field('Rss'), pss: field('Pss') };
}
