// Reading a folder again: what is read anew, by size and time, and when the
// opened script's content is checked.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { planReread, sameStamp, stampOf } from '../../page/changes.js';

const stamp = (size, modified) => ({ size, modified });
const known = new Map([['a', stamp(10, 1)], ['b', stamp(20, 2)], ['c', stamp(30, 3)], ['unread', null]]);

const kCases = [
  ['nothing changed: nothing is read, the opened script is checked', [['a', 10, 1], ['b', 20, 2], ['c', 30, 3],
    ['unread', 0, 0]], 'b', { added: [], gone: [], changed: ['unread'], checkOpened: true }],
  ['a new time is read again', [['a', 10, 9], ['b', 20, 2], ['c', 30, 3], ['unread', 1, 1]], null,
    { added: [], gone: [], changed: ['a', 'unread'], checkOpened: false }],
  ['a new size is read again, the opened script with it and not twice', [['a', 10, 1], ['b', 21, 2], ['c', 30, 3],
    ['unread', 1, 1]], 'b', { added: [], gone: [], changed: ['b', 'unread'], checkOpened: false }],
  ['files found anew and files gone', [['a', 10, 1], ['d', 5, 5], ['unread', 1, 1]], 'c',
    { added: ['d'], gone: ['b', 'c'], changed: ['unread'], checkOpened: false }],
];

test('reading a folder again', async (t) => {
  for (const [name, now, opened, expected] of kCases) {
    await t.test(name, () => {
      const found = new Map(now.map(([path, size, modified]) => [path, stamp(size, modified)]));
      assert.deepEqual(planReread(known, found, opened), expected);
    });
  }
});

test('a stamp is a file\'s size and time', () => {
  assert.deepEqual(stampOf({ size: 4, lastModified: 7, name: 'x' }), stamp(4, 7));
  assert.equal(sameStamp(stamp(4, 7), stamp(4, 7)), true);
  assert.equal(sameStamp(stamp(4, 7), stamp(4, 8)), false);
  assert.equal(sameStamp(null, stamp(4, 7)), false);
});
