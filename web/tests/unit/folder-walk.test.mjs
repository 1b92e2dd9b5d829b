// The files of a folder input and of a dropped folder's entries, with fakes
// of the browser's entries that hand out a folder's children in batches, as
// Chromium's reader hands out 100 at a time.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { foundInEntries, foundInInput } from '../../page/folder-walk.js';

const compare = new Intl.Collator('en', { numeric: true, sensitivity: 'base' }).compare;

// A tree as nested objects: a string is a file's text, an object a folder,
// null a file that cannot be read.
function entryOf(name, node, batch = 2) {
  if (node === null || typeof node === 'string') {
    return {
      isFile: true, isDirectory: false, name,
      file: (ok, fail) => (node === null ? fail(new Error('NotReadableError')) : ok(new File([node], name))),
    };
  }
  const children = Object.entries(node).map(([child, value]) => entryOf(child, value, batch));
  return {
    isFile: false, isDirectory: true, name,
    createReader: () => {
      let at = 0;
      return { readEntries: (ok) => { ok(children.slice(at, at + batch)); at += batch; } };
    },
  };
}

const tree = {
  'unit_1001.qcs': 'a', 'unit_101.qcs': 'b', sub: { 'z.qcs': 'c', deeper: { 'a.qcs': 'd' } }, 'Alpha.qcs': 'e',
  empty: {},
};
const walkOrder = ['Alpha.qcs', 'sub/deeper/a.qcs', 'sub/z.qcs', 'unit_101.qcs', 'unit_1001.qcs'];

test('a dropped folder is walked whole, each level in natural order, each file read again from its entry', async () => {
  const counts = [];
  const { found, unreadable } = await foundInEntries([entryOf('mods', tree)], compare, (n) => counts.push(n));
  assert.deepEqual(found.map(({ path }) => path), walkOrder.map((path) => `mods/${path}`));
  assert.equal(unreadable, 0);
  assert.equal(await found[1].file.text(), 'd');
  assert.equal(await (await found[4].again()).text(), 'a');
  assert.equal(counts.at(-1), 5);
});

test('the entries of a dropped folder are found under a prefix, and unreadable files counted', async () => {
  const entries = Object.entries({ ...tree, 'gone.qcs': null }).map(([name, node]) => entryOf(name, node, 100));
  const { found, unreadable } = await foundInEntries(entries, compare, () => {});
  assert.deepEqual(found.map(({ path }) => path), walkOrder);
  assert.equal(unreadable, 1);
});

test('a folder input gives the folder its name and each file its path inside it, in walk order', () => {
  const file = (relative) => Object.assign(new File(['x'], relative.split('/').at(-1)), { webkitRelativePath: relative });
  const files = ['mods/unit_1001.qcs', 'mods/sub/z.qcs', 'mods/unit_101.qcs', 'mods/sub/deeper/a.qcs', 'mods/Alpha.qcs']
    .map(file);
  const { name, found } = foundInInput(files, compare);
  assert.equal(name, 'mods');
  assert.deepEqual(found.map(({ path }) => path), walkOrder);
  assert.equal(found[0].again, null);
});

test('an empty folder input names no folder', () => {
  assert.deepEqual(foundInInput([], compare), { name: '', found: [] });
});
