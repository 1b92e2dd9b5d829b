// The JavaScript package's saveFile under the two faults that would cut a
// file written in place. Kill -9 during 30 saves of a large script, each at a
// moment drawn from a seeded generator after the save first changes the
// folder, within how long a save left alone then takes; and a full disk, a
// small tmpfs filled to levels around the new file's size; and, beside them,
// a save onto a tmpfs mounted read-only (EROFS). After each, the file must
// hold its old content or its new one, whole; a failure must come as
// QuorlcError with Node's code (ENOSPC, EROFS) and the path, and leave no
// temporary file.
// A kill leaves no report, and may leave the new file's temporary beside the
// target, which Node cannot keep nameless (the package's README says so):
// those are counted, not failed. Prints the counts; exits 1 when any save
// lost the file or reported wrongly.
//
//     node .ci/js-save-faults.mjs MODULE LARGE_SCRIPT SMALL_SCRIPT
//
// MODULE is the package's entry (its src/index.js); the full disk and the
// read-only file system need mount(8) and root, and are left out with a
// line saying why without them.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  closeSync, copyFileSync, ftruncateSync, mkdirSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync,
  statSync, unlinkSync, watch, writeFileSync, writeSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { performance } from 'node:perf_hooks';
import { fileURLToPath, pathToFileURL } from 'node:url';

const SAVES = 30;
const SEED = 26;
const ROLES = ['tank', 'AI harvester'];

// A small seeded generator (mulberry32): the same moments on every run.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const sameBytes = (a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)) === 0;
const otherRole = (role) => (role === ROLES[0] ? ROLES[1] : ROLES[0]);

// The child: gives the script at `file` the role `role` and saves it over
// itself.
async function child(module, file, role) {
  const { loadQuorlc } = await import(pathToFileURL(module));
  const q = await loadQuorlc();
  const s = await q.openFile(file);
  s.setRole(role);
  await s.saveFile(file);
}

// Runs the child that saves `file`, and calls `onWrite` with it as soon as
// anything in the file's folder changes (reading it changes nothing).
// Resolves with how the child ended and how long after that moment.
function runChild(module, file, role, onWrite) {
  return new Promise((resolve, reject) => {
    let started = null;
    const running = spawn(process.execPath, [fileURLToPath(import.meta.url), '--child', module, file, role], {
      stdio: ['ignore', 'inherit', 'inherit'],
    });
    const watcher = watch(dirname(file), () => {
      if (started !== null) return;
      started = performance.now();
      onWrite(running);
    });
    running.on('error', reject);
    running.on('close', (code, signal) => {
      watcher.close();
      resolve({ code, signal, writingMs: started === null ? null : performance.now() - started });
    });
  });
}

const temporaries = (folder, keep) => readdirSync(folder).filter((name) => !keep.includes(name));

async function kills(q, module, large) {
  const folder = mkdtempSync(join(tmpdir(), 'quorlc-js-kill-'));
  try {
    const file = join(folder, 'large.qcs');
    copyFileSync(large, file);
    const calibration = await runChild(module, file, ROLES[0], () => {});
    assert.ok(calibration.code === 0 && calibration.writingMs !== null, 'the save left alone');
    // Up to a little past the end of a save left alone.
    const window = calibration.writingMs * 1.2 + 1;
    console.log(`kill: a save left alone writes for ${calibration.writingMs.toFixed(1)} ms until its process ends; ` +
                `kills from 0 to ${window.toFixed(1)} ms after its first change to the folder`);
    const random = generator(SEED);
    const counts = { killed: 0, finished: 0, old: 0, new: 0, torn: [], temporaries: 0 };
    for (let save = 0; save < SAVES; ++save) {
      const old = readFileSync(file);
      const before = q.open('before.qcs', old);
      const role = otherRole(before.role);
      before.setRole(role);
      const expected = before.toBytes();
      before.close();
      const delay = random() * window;
      const ended = await runChild(module, file, role, (running) => setTimeout(() => running.kill('SIGKILL'), delay));
      if (ended.signal === 'SIGKILL') ++counts.killed;
      else if (ended.code === 0) ++counts.finished;
      else throw new Error(`save ${save}: the child failed (${ended.code})`);
      const now = readFileSync(file);
      if (sameBytes(now, old)) {
        ++counts.old;
      } else if (sameBytes(now, expected)) {
        ++counts.new;
      } else {
        counts.torn.push(now.length);
        // Put back, so that every save starts from a whole file.
        writeFileSync(file, old);
      }
      for (const name of temporaries(folder, ['large.qcs'])) {
        ++counts.temporaries;
        unlinkSync(join(folder, name));
      }
    }
    console.log(`kill: ${SAVES} saves, ${counts.killed} killed, ${counts.finished} finished; ` +
                `the file old ${counts.old}, new ${counts.new}, neither ${counts.torn.length}` +
                `${counts.torn.length ? ` (sizes ${counts.torn.join(', ')})` : ''}; ` +
                `temporary files left by a kill: ${counts.temporaries}`);
    return counts.torn.length;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const PAGE = 4096;

// Fills the file system of `folder` to its last byte, then frees `free`
// bytes of it (in whole pages).
function fillLeaving(folder, free) {
  const filler = join(folder, 'filler');
  const fd = openSync(filler, 'w');
  const block = Buffer.alloc(64 * 1024);
  let size = 0;
  try {
    for (;;) size += writeSync(fd, block, 0, block.length);
  } catch (error) {
    if (error.code !== 'ENOSPC') throw error;
  }
  try {
    for (;;) size += writeSync(fd, block, 0, PAGE);
  } catch (error) {
    if (error.code !== 'ENOSPC') throw error;
  }
  ftruncateSync(fd, Math.max(0, size - Math.ceil(free / PAGE) * PAGE));
  closeSync(fd);
}

async function fullDisk(q, QuorlcError, large, small) {
  const mountPoint = mkdtempSync(join(tmpdir(), 'quorlc-js-full-'));
  const script = await q.openFile(large);
  script.setRole(otherRole(script.role));
  const fresh = script.toBytes();
  const old = readFileSync(small);
  const size = Math.ceil((fresh.length + old.length) / PAGE) * PAGE + 16 * PAGE;
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${size}`, 'tmpfs', mountPoint], { stdio: 'pipe' });
  } catch (error) {
    rmSync(mountPoint, { recursive: true, force: true });
    console.log(`full disk: not run: no tmpfs could be mounted here (${String(error.stderr || error.message).trim()})`);
    return 0;
  }
  const counts = {
    saved: 0, refused: 0, torn: 0, falseSuccess: 0, changedByFailure: 0, notQuorlcError: [], notEnospc: 0,
    temporaries: 0, messages: new Set(),
  };
  const frees = [0, PAGE, 16 * PAGE, fresh.length / 2, fresh.length - 2 * PAGE, fresh.length - PAGE, fresh.length - 1,
    fresh.length, fresh.length + PAGE, fresh.length + old.length + 2 * PAGE];
  try {
    const folder = join(mountPoint, 'scripts');
    mkdirSync(folder);
    const file = join(folder, 'target.qcs');
    for (const free of frees) {
      rmSync(file, { force: true });
      writeFileSync(file, old);
      fillLeaving(mountPoint, free);
      let failure = null;
      try {
        await script.saveFile(file);
      } catch (error) {
        failure = error;
      }
      const now = readFileSync(file);
      const whole = sameBytes(now, old) || sameBytes(now, fresh);
      if (!whole) ++counts.torn;
      if (failure === null) {
        if (sameBytes(now, fresh)) ++counts.saved;
        else ++counts.falseSuccess;
      } else {
        ++counts.refused;
        if (!(failure instanceof QuorlcError)) counts.notQuorlcError.push(failure.code ?? failure.name);
        // As Node's own error of a full disk: ENOSPC, from the call that met it.
        if (failure.code !== 'ENOSPC' || failure.path !== file) ++counts.notEnospc;
        counts.messages.add(`${failure.code} ${failure.syscall} ${failure.message.replace(file, 'FILE')}`);
        if (!sameBytes(now, old)) ++counts.changedByFailure;
        counts.temporaries += temporaries(folder, ['target.qcs']).length;
      }
      for (const name of temporaries(folder, ['target.qcs'])) unlinkSync(join(folder, name));
      unlinkSync(join(mountPoint, 'filler'));
    }
  } finally {
    script.close();
    execFileSync('umount', [mountPoint]);
    rmSync(mountPoint, { recursive: true, force: true });
  }
  console.log(`full disk: ${frees.length} saves of ${fresh.length} bytes over ${old.length}: ` +
              `${counts.saved} saved, ${counts.refused} failed; the file neither old nor new ${counts.torn}, ` +
              `success without the new file ${counts.falseSuccess}, a failure that changed the file ${counts.changedByFailure}, ` +
              `failures not thrown as QuorlcError ${counts.notQuorlcError.length}` +
              `${counts.notQuorlcError.length ? ` (${counts.notQuorlcError.join(', ')})` : ''}, ` +
              `failures without ENOSPC and the path ${counts.notEnospc}, ` +
              `temporary files left after a failure ${counts.temporaries}` +
              `${counts.messages.size ? `; said: ${[...counts.messages].join(' | ')}` : ''}`);
  return counts.torn + counts.falseSuccess + counts.changedByFailure + counts.notQuorlcError.length + counts.notEnospc +
    counts.temporaries;
}

// A save onto a file system mounted read-only: refused as Node refuses it,
// EROFS from the open, with the library's wording, and the file as it was.
async function readOnlyFileSystem(q, QuorlcError, small) {
  const mountPoint = mkdtempSync(join(tmpdir(), 'quorlc-js-rofs-'));
  try {
    execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=1m', 'tmpfs', mountPoint], { stdio: 'pipe' });
  } catch (error) {
    rmSync(mountPoint, { recursive: true, force: true });
    const why = String(error.stderr || error.message).trim();
    console.log(`read-only file system: not run: no tmpfs could be mounted here (${why})`);
    return 0;
  }
  const file = join(mountPoint, 'target.qcs');
  let faults = 0;
  try {
    copyFileSync(small, file);
    execFileSync('mount', ['-o', 'remount,ro', mountPoint]);
    const script = await q.openFile(file);
    script.setRole(otherRole(script.role));
    const failure = await script.saveFile(file).then(() => null, (error) => error);
    script.close();
    const expected = {
      quorlcError: true, code: 'EROFS', path: file, syscall: 'open', message: `${file}: cannot save: read-only file system`,
    };
    const got = failure && {
      quorlcError: failure instanceof QuorlcError, code: failure.code, path: failure.path, syscall: failure.syscall,
      message: failure.message,
    };
    const unchanged = readFileSync(file).equals(readFileSync(small)) && readdirSync(mountPoint).length === 1;
    faults = Number(JSON.stringify(got) !== JSON.stringify(expected)) + Number(!unchanged);
    const said = failure ? `${failure.code} ${failure.syscall} ${failure.message.replace(file, 'FILE')}` : 'saved';
    console.log(`read-only file system: ${said}; the file ${unchanged ? 'as it was' : 'changed'}` +
                `${faults ? `; expected ${JSON.stringify(expected)}` : ''}`);
  } finally {
    execFileSync('umount', [mountPoint]);
    rmSync(mountPoint, { recursive: true, force: true });
  }
  return faults;
}

async function main(argv) {
  if (argv[0] === '--child') return child(argv[1], argv[2], argv[3]);
  assert.equal(argv.length, 3, 'usage: node .ci/js-save-faults.mjs MODULE LARGE_SCRIPT SMALL_SCRIPT');
  const [module, large, small] = argv;
  assert.ok(statSync(large).size > 1 << 20, 'the large script is at least 1 MiB');
  const { loadQuorlc, QuorlcError } = await import(pathToFileURL(module));
  const q = await loadQuorlc();
  const faults = (await kills(q, module, large)) + (await fullDisk(q, QuorlcError, large, small)) +
    (await readOnlyFileSystem(q, QuorlcError, small));
  process.exitCode = faults === 0 ? 0 : 1;
}

await main(process.argv.slice(2));
