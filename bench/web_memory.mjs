// The resident memory of the browser's processes, for the page's benchmarks.
import { readFileSync } from 'node:fs';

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
