// Undo over a place held in memory, with the faults a disk can show: a file
// changed again, gone, not writable, or reading back other bytes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { digestOf, undoLines, undoSaves } from '../../page/undo.js';

const bytes = (text) => new TextEncoder().encode(text);

// The files as the page left them after saving each with `new` over `old`.
async function saved(names) {
  const files = new Map(names.map((name) => [name, bytes(`new ${name}`)]));
  const step = await Promise.all(names.map(async (name) => ({
    key: name, before: bytes(`old ${name}`), written: await digestOf(bytes(`new ${name}`)),
  })));
  return { files, step };
}

function placeOf(files, { unwritable = [], lying = [] } = {}) {
  return {
    read: async (key) => {
      if (!files.has(key)) throw new Error('NotFoundError');
      return files.get(key);
    },
    write: async (key, data) => {
      if (unwritable.includes(key)) throw new Error('NoModificationAllowedError');
      files.set(key, lying.includes(key) ? bytes('other') : data);
    },
  };
}

const kCases = [
  ['each file gets its old bytes back', () => {}, {}, [], 'Undone: 3 scripts have their old bytes again.'],
  ['a file changed again in between is refused and left as it is',
    (files) => files.set('b.qcs', bytes('changed by the tool')), {},
    [['b.qcs', 'b.qcs was not undone: it changed after the page saved it, so it was left as it is.']],
    '2 scripts have their old bytes again; 1 could not be undone:'],
  ['a file gone is refused', (files) => files.delete('a.qcs'), {},
    [['a.qcs', 'a.qcs was not undone: it could not be read (NotFoundError), so it was left as it is.']],
    '2 scripts have their old bytes again; 1 could not be undone:'],
  ['a file the browser cannot write is refused', () => {}, { unwritable: ['c.qcs'] },
    [['c.qcs', 'c.qcs was not undone: the browser could not write it (NoModificationAllowedError), and left it as it was.']],
    '2 scripts have their old bytes again; 1 could not be undone:'],
  ['a file that reads back other bytes is said to need a check', () => {}, { lying: ['a.qcs'] },
    [['a.qcs', 'a.qcs was not undone: it was written, but reading it back did not give its old bytes:'
      + ' check it before the game loads it.']],
    '2 scripts have their old bytes again; 1 could not be undone:'],
];

test('undo', async (t) => {
  for (const [name, meddle, faults, refusedLines, first] of kCases) {
    await t.test(name, async () => {
      const names = ['a.qcs', 'b.qcs', 'c.qcs'];
      const { files, step } = await saved(names);
      meddle(files);
      const untouched = new Map(files);
      const counts = [];
      const result = await undoSaves(step, placeOf(files, faults), (n) => counts.push(n));
      const refused = new Set(refusedLines.map(([key]) => key));
      for (const name of names) {
        if (!refused.has(name)) assert.deepEqual(files.get(name), bytes(`old ${name}`), name);
        else if (!faults.lying) assert.deepEqual(files.get(name), untouched.get(name), name);
      }
      assert.deepEqual(result.undone, names.filter((name) => !refused.has(name)));
      assert.deepEqual(undoLines(result), [first, ...refusedLines.map(([, line]) => line)]);
      assert.deepEqual(counts, [1, 2, 3]);
    });
  }
});

test('one script undone is counted in the singular', () => {
  assert.deepEqual(undoLines({ undone: ['a'], refused: [] }), ['Undone: 1 script has its old bytes again.']);
});
