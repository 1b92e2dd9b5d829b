// The list's orders: natural order of paths by folder then name, and by role.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { byName, byRole } from '../../page/order.js';

const script = (path, role = '') => ({ path, head: { state: role ? 'loaded' : 'not loaded', loaded: Boolean(role), role }, info: null });

test('paths in natural order, folder by folder', () => {
  const cases = [
    { name: 'numbers by value', paths: ['unit_1001.qcs', 'unit_101.qcs', 'unit_2.qcs'], sorted: ['unit_2.qcs', 'unit_101.qcs', 'unit_1001.qcs'] },
    { name: 'case does not count', paths: ['b.qcs', 'A.qcs'], sorted: ['A.qcs', 'b.qcs'] },
    { name: 'a folder is ordered by its name, not its files', paths: ['mod10/a.qcs', 'mod9/z.qcs'], sorted: ['mod9/z.qcs', 'mod10/a.qcs'] },
    { name: 'a folder\'s files before a deeper folder of the same name', paths: ['mod/x/a.qcs', 'mod'], sorted: ['mod', 'mod/x/a.qcs'] },
  ];
  for (const { name, paths, sorted } of cases) {
    assert.deepEqual(paths.map((path) => script(path)).sort(byName).map(({ path }) => path), sorted, name);
  }
});

test('by role, files without one last, then by name', () => {
  const entries = [script('c.qcs', 'tank'), script('notes.qcs'), script('b.qcs', 'harvester'), script('a.qcs', 'tank')];
  assert.deepEqual(entries.sort(byRole).map(({ path }) => path), ['b.qcs', 'a.qcs', 'c.qcs', 'notes.qcs']);
});
