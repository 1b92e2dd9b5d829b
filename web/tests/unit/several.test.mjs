// A step on several scripts: every item worked on once, no more at once
// than asked, failures in the items' order with their reasons; the words.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { eachOf, givenLines, giveText, givingText } from '../../page/several.js';

test('each item is worked on once, a few at a time, and each failure kept with why, in order', async () => {
  let running = 0;
  let most = 0;
  const seen = [];
  const counts = [];
  const items = Array.from({ length: 10 }, (_, i) => i);
  const failed = await eachOf(items, async (i) => {
    running += 1;
    most = Math.max(most, running);
    seen.push(i);
    // Later items end first, so that the order of the failures is the items'.
    await new Promise((resolve) => setTimeout(resolve, 10 - i));
    running -= 1;
    if (i === 7) throw new Error('the browser could not write it');
    return i % 3 === 0 ? `reason ${i}` : '';
  }, (n) => counts.push(n), 3);
  assert.deepEqual(seen.sort((a, b) => a - b), items);
  assert.equal(most, 3);
  assert.deepEqual(counts, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]);
  assert.deepEqual(failed, [
    { item: 0, why: 'reason 0' }, { item: 3, why: 'reason 3' }, { item: 6, why: 'reason 6' },
    { item: 7, why: 'the browser could not write it' }, { item: 9, why: 'reason 9' },
  ]);
});

test('no items, no work', async () => {
  assert.deepEqual(await eachOf([], async () => 'never'), []);
});

test('the words of a step on several scripts', async (t) => {
  for (const [got, expected] of [
    [giveText(1, 'harvester'), 'Give the chosen script the role harvester'],
    [giveText(1200, ''), 'Give the 1,200 chosen scripts the role …'],
    [givingText(3, 1200), 'Saving 3 of 1,200 scripts …'],
    [givenLines(2, [], true), ['Saved 2 scripts with the new role: written over the files where they are,'
      + ' each read back to check it.']],
    [givenLines(1, [], false), ['Saved 1 script with the new role: the page keeps the new copies:'
      + ' download them together as a zip.']],
    [givenLines(3, ['a/b.qcs: not a complete compiled script'], true),
      ['Saved 2 scripts of 3 with the new role; 1 script failed:', 'a/b.qcs: not a complete compiled script']],
  ]) {
    await t.test(JSON.stringify(expected), () => assert.deepEqual(got, expected));
  }
});
