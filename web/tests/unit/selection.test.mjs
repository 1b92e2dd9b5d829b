// The choice of several rows, as a table of steps: each starts from the
// choice the one before left, on the rows a-e with the filter showing all
// (or the rows named in `shown`).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { chooseAll, chosenShown, click, moveTo, noChoice } from '../../page/selection.js';

const all = ['a', 'b', 'c', 'd', 'e'];

/** @type {Array<[string, Array<[string, ...any[]]>, string[], string | null, string[]?]>} */
const kCases = [
  ['a plain click chooses one row', [['click', 'c', {}]], ['c'], 'c'],
  ['a second plain click replaces it', [['click', 'c', {}], ['click', 'a', {}]], ['a'], 'a'],
  ['Ctrl adds a row', [['click', 'b', {}], ['click', 'd', { ctrl: true }]], ['b', 'd'], 'd'],
  ['Ctrl on a chosen row takes it away', [['click', 'b', {}], ['click', 'd', { ctrl: true }], ['click', 'b', { ctrl: true }]],
    ['d'], 'b'],
  ['Shift chooses down from the anchor', [['click', 'b', {}], ['click', 'd', { shift: true }]], ['b', 'c', 'd'], 'b'],
  ['Shift chooses up from the anchor', [['click', 'd', {}], ['click', 'a', { shift: true }]], ['a', 'b', 'c', 'd'], 'd'],
  ['a second Shift click ranges from the same anchor',
    [['click', 'c', {}], ['click', 'e', { shift: true }], ['click', 'a', { shift: true }]], ['a', 'b', 'c'], 'c'],
  ['Ctrl+Shift adds a range to what was chosen',
    [['click', 'a', {}], ['click', 'd', { ctrl: true }], ['click', 'e', { ctrl: true, shift: true }]],
    ['a', 'd', 'e'], 'd'],
  ['Shift with nothing chosen chooses the row alone', [['click', 'c', { shift: true }]], ['c'], 'c'],
  ['a plain arrow keeps the choice and moves the anchor', [['click', 'a', {}], ['move', 'c', false]], ['a'], 'c'],
  ['Shift with the arrows ranges from the anchor',
    [['click', 'b', {}], ['move', 'c', true], ['move', 'd', true]], ['b', 'c', 'd'], 'b'],
  ['Shift with the arrows back over the anchor',
    [['click', 'c', {}], ['move', 'd', true], ['move', 'c', true], ['move', 'b', true]], ['b', 'c'], 'c'],
  ['an arrow, then Shift, ranges from where the arrow went',
    [['click', 'a', {}], ['move', 'c', false], ['move', 'd', true]], ['c', 'd'], 'c'],
  ['Ctrl+A chooses every row shown', [['all']], ['a', 'b', 'c', 'd', 'e'], 'a'],
  ['Ctrl+A chooses only the rows the filter shows', [['all']], ['b', 'd'], 'b', ['b', 'd']],
  ['Shift ranges over the rows shown only', [['click', 'a', {}], ['click', 'e', { shift: true }]],
    ['a', 'c', 'e'], 'a', ['a', 'c', 'e']],
];

test('choosing several rows', async (t) => {
  for (const [name, steps, expected, anchor, shown = all] of kCases) {
    await t.test(name, () => {
      let choice = noChoice();
      for (const [step, ...args] of steps) {
        if (step === 'click') choice = click(choice, shown, args[0], args[1]);
        else if (step === 'move') choice = moveTo(choice, shown, args[0], args[1]);
        else choice = chooseAll(choice, shown);
      }
      assert.deepEqual(chosenShown(choice, shown), expected);
      assert.equal(choice.anchor, anchor);
    });
  }
});

test('a step acts on the chosen rows that the filter still shows, in their order on screen', () => {
  const choice = chooseAll(noChoice(), all);
  assert.deepEqual(chosenShown(choice, ['e', 'c', 'x']), ['e', 'c']);
});

test('a choice is a value: a step leaves the one it started from as it was', () => {
  const first = click(noChoice(), all, 'a');
  click(first, all, 'b', { ctrl: true });
  chooseAll(first, all);
  assert.deepEqual([...first.chosen], ['a']);
});
