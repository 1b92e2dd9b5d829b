// A mods folder for the page's benchmarks: one script under six roles, each
// saved by the tool, written into the page's private file system as five
// mods with folders one to five deep.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { spawnSync } from 'node:child_process';

const kOptions = ['--settankid', '--setharvesterid', '--setscoutid', '--setaicarrierid', '--setaiharvesterid',
  '--setbuilderid'];

// The script at `script` under each role, as `tool` saves it.
export function variants(tool, script) {
  const folder = mkdtempSync(join(tmpdir(), 'quorlc-bench-'));
  try {
    return kOptions.map((option) => {
      const path = join(folder, 'unit.qcs');
      writeFileSync(path, readFileSync(script));
      const result = spawnSync(tool, ['unit.qcs', option], { cwd: folder });
      if (result.status !== 0) throw new Error(`${tool} unit.qcs ${option}: ${result.stderr}`);
      return [...readFileSync(path)];
    });
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Writes `count` scripts under mods/ in the page's private file system:
// five mods, each with folders one to five deep.
export function makeFolder(page, count, scripts) {
  return page.evaluate(async ({ count, scripts }) => {
    const root = await navigator.storage.getDirectory();
    const mods = await root.getDirectoryHandle('mods', { create: true });
    const writes = [];
    for (let i = 0; i < count; ++i) {
      const depth = 1 + (i % 5);
      const names = [`mod${i % 5}`, ...Array.from({ length: depth - 1 }, (_, level) => `part${(i >> level) % 3}`)];
      writes.push((async () => {
        let folder = mods;
        for (const name of names) folder = await folder.getDirectoryHandle(name, { create: true });
        const writable = await (await folder.getFileHandle(`unit_${i}.qcs`, { create: true })).createWritable();
        await writable.write(new Uint8Array(scripts[i % scripts.length]));
        await writable.close();
      })());
      if (writes.length === 64) await Promise.all(writes.splice(0));
    }
    await Promise.all(writes);
  }, { count, scripts });
}
